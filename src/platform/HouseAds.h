#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Overlay.h"
#include "platform/Services.h"

namespace sumfall::platform {

// The desktop ad service: a local "house ad", a full-screen card about the game itself over the suspended
// game. Nothing is fetched or sent. It is ready once initialised, ends Finished when its countdown runs out
// and Skipped when its skip button is pressed. Constructed disabled (--no-ads) it is never ready.
class HouseAds : public Ads, public Overlay {
public:
    explicit HouseAds(bool enabled = true);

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
    // The skip button is at least this many window pixels on each side, however small the window.
    static constexpr float MIN_SKIP_BUTTON_PX = 140.0f;

private:
    void NotifyFinish(const std::string& placementId, ShowResult result);
    void ForEachListener(const std::function<void(AdsListener&)>& call);
    void End(ShowResult result);

    bool enabled_;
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
