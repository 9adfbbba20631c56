#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Overlay.h"
#include "platform/Services.h"

namespace sumfall::platform {

// The desktop and browser ad service: a local "house ad", a full-screen card about the game itself over the
// suspended game. Nothing is fetched or sent. It is ready once initialised and when no card was shown in the last
// five minutes of its clock; it ends Finished when its countdown runs out and Skipped when its skip button, there
// from the first frame, is pressed. Constructed disabled (--no-ads) it is never ready.
class HouseAds : public Ads, public Overlay {
public:
    // Seconds on a clock that only goes forward; tests give a simulated one.
    using Clock = std::function<double()>;
    // The card's texts by key ("ad_thanks", "ad_message", "ad_continue" with "{n}" for the seconds, "ad_skip"),
    // in the language in force. Until one is set the card speaks English.
    using TextSource = std::function<std::string(const std::string& key)>;

    // Without a clock it uses the system's steady clock.
    explicit HouseAds(bool enabled = true, Clock clock = {});
    void SetTexts(TextSource texts) { texts_ = std::move(texts); }

    // Ads
    void AddListener(AdsListener* listener) override;
    void RemoveListener(AdsListener* listener) override;
    void Initialize(const std::string& gameId, bool testMode) override;
    [[nodiscard]] bool IsReady(const std::string& placementId) const override;
    void Show(const std::string& placementId) override;
    [[nodiscard]] bool IsShowing() const override { return showing_; }

    // Overlay
    [[nodiscard]] bool IsActive() const override { return showing_; }
    void Update(float realDeltaSeconds) override;
    void OnPointerDown(float x, float y) override;
    void AppendDraw(DrawList& list, TextMetrics& metrics) override;

    // Whole seconds the countdown still shows (0 when no card is up).
    [[nodiscard]] int SecondsShown() const;

    static constexpr float COUNTDOWN_SECONDS = 5.0f;
    // A card is shown at most once in this many seconds, so a child replaying a stage is not shown one each time.
    static constexpr double MIN_SECONDS_BETWEEN = 300.0;
    // The skip button is at least this many window pixels on each side, however small the window.
    static constexpr float MIN_SKIP_BUTTON_PX = 140.0f;

private:
    void NotifyFinish(const std::string& placementId, ShowResult result);
    void ForEachListener(const std::function<void(AdsListener&)>& call);
    void End(ShowResult result);
    [[nodiscard]] std::string Text(const std::string& key) const;
    [[nodiscard]] bool Rested() const;

    bool enabled_;
    Clock clock_;
    TextSource texts_;
    bool everShown_ = false;
    double lastShownAt_ = 0.0;
    bool initialized_ = false;
    bool showing_ = false;
    float secondsLeft_ = 0.0f;
    std::string placement_;
    std::vector<AdsListener*> listeners_;
    // Where the skip button was last drawn (window pixels, top-left origin); a press can only hit what is shown.
    Rect skipButton_;
    bool skipDrawn_ = false;
};

}  // namespace sumfall::platform
