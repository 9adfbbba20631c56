#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/Backend.h"

namespace sumfall::platform {

// No window, no pixels: records what would be drawn and played, so tests can ask what is shown.
class HeadlessBackend : public Backend {
public:
    HeadlessBackend(int width = 540, int height = 960) : width_(width), height_(height) {}

    void PollEvents(std::vector<InputEvent>& out) override;
    [[nodiscard]] IVec2 WindowSize() const override { return {width_, height_}; }
    void Render(const DrawList& list) override;
    void Prepare(const DrawList& looks) override;
    [[nodiscard]] TextMetrics& Metrics() override { return metrics_; }
    void PlaySound(const std::string& clip, float volume) override;
    [[nodiscard]] bool SaveScreenshot(const std::string& path) override;
    // Simulated time: frames run as fast as they can.
    void PaceFrame() override {}
    [[nodiscard]] bool CanVibrate() const override { return canVibrate; }
    void Vibrate(int ms) override { vibrations.push_back(ms); }

    // Test controls.
    void Resize(int width, int height);
    void Queue(const InputEvent& e) { queued_.push_back(e); }
    [[nodiscard]] const DrawList& last() const { return last_; }
    [[nodiscard]] int renders() const { return renders_; }
    struct Played {
        std::string clip;
        float volume;
    };
    std::vector<Played> played;
    // The latest looks handed to Prepare (the last MAX_PREPARED), for the tests that compare them with the frames.
    static constexpr std::size_t MAX_PREPARED = 64;
    std::deque<DrawList> prepared;
    // A device with a vibrator, for the tests that need one; each buzz asked for, in milliseconds.
    bool canVibrate = false;
    std::vector<int> vibrations;
    // Texts of the last frame, in draw order.
    [[nodiscard]] std::vector<std::string> Texts() const;
    [[nodiscard]] bool Shows(const std::string& text) const;
    // Commands of the last frame that used a sprite.
    [[nodiscard]] int CountSprite(const std::string& sprite) const;

private:
    int width_;
    int height_;
    std::deque<InputEvent> queued_;
    DrawList last_;
    int renders_ = 0;
    EstimatedTextMetrics metrics_;
};

}  // namespace sumfall::platform
