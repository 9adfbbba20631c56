#pragma once

namespace sumfall::platform {

// Decides whether the display already paces the loop (vsync really honoured) or the loop must sleep to hold
// its frame rate. Some renderers report vsync and ignore it (the software one presents at 1000 fps), so the
// decision rests on measured presents, not on flags. Times are seconds; the caller sleeps.
class FramePacer {
public:
    static constexpr double TARGET_PERIOD = 1.0 / 60.0;

    enum class Mode { Probing, Vsync, Sleep };

    // vsyncRequested: the renderer was created with vsync and may honour it; otherwise sleep from the start.
    explicit FramePacer(bool vsyncRequested);

    // One frame has ended at `now`. presented: a present happened this frame; workSeconds: time spent before
    // the present; presentSeconds: time the present took. Returns how long to sleep before the next frame.
    [[nodiscard]] double EndFrame(double now, bool presented, double workSeconds, double presentSeconds);

    [[nodiscard]] Mode mode() const { return mode_; }
    // Nothing has changed on screen for a while (a menu, a paused game): frames come at the idle rate, and the
    // caller's sleep should end early when input arrives.
    [[nodiscard]] bool Idle() const { return quietFrames_ >= QUIET_FRAMES; }

    static constexpr int QUIET_FRAMES = 30;
    static constexpr double IDLE_PERIOD = 1.0 / 12.0;

    // A frame that blocks this long on a present with little work before it is waiting for the display.
    static constexpr double BLOCKED_PERIOD = 0.012;
    // Frames doing more work than this say nothing about vsync.
    static constexpr double LIGHT_WORK = 0.008;
    static constexpr int PROBE_FRAMES = 120;
    static constexpr int PROBE_SAMPLES = 30;
    // While trusting vsync, this many fast frames in a window mean it stopped (a minimised window).
    static constexpr int WATCH_WINDOW = 60;
    static constexpr int WATCH_FAST = 45;
    static constexpr double FAST_PERIOD = 0.010;
    // While sleeping with vsync asked for, look again this often (it comes back when a window is restored).
    static constexpr double REPROBE_AFTER = 10.0;

private:
    double Pace(double now, bool presented, double workSeconds, double presentSeconds);
    double Sleep(double now);
    void StartProbe(double now);

    bool vsyncRequested_;
    Mode mode_;
    int probeFrames_ = 0;
    int probeSamples_ = 0;
    int probeBlocked_ = 0;
    int watchFrames_ = 0;
    int watchFast_ = 0;
    double sleepSince_ = 0.0;
    double deadline_ = -1.0;
    int quietFrames_ = 0;
};

}  // namespace sumfall::platform
