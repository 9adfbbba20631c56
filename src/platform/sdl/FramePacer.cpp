#include "platform/sdl/FramePacer.h"

#include <algorithm>

namespace sumfall::platform {

FramePacer::FramePacer(bool vsyncRequested)
    : vsyncRequested_(vsyncRequested), mode_(vsyncRequested ? Mode::Probing : Mode::Sleep) {}

void FramePacer::StartProbe(double now) {
    mode_ = Mode::Probing;
    probeFrames_ = probeSamples_ = probeBlocked_ = 0;
    deadline_ = now;
}

double FramePacer::EndFrame(double now, bool presented, double workSeconds, double presentSeconds) {
    const double sleep = Pace(now, presented, workSeconds, presentSeconds);
    quietFrames_ = presented ? 0 : std::min(quietFrames_ + 1, QUIET_FRAMES);
    // Looking sixty times a second at a screen where nothing moves costs a phone's battery for nothing.
    return Idle() ? std::max(sleep, IDLE_PERIOD - workSeconds) : sleep;
}

double FramePacer::Pace(double now, bool presented, double workSeconds, double presentSeconds) {
    const double period = workSeconds + presentSeconds;
    switch (mode_) {
        case Mode::Probing:
            deadline_ = now;
            if (!presented) return Sleep(now);
            ++probeFrames_;
            if (workSeconds < LIGHT_WORK) {
                ++probeSamples_;
                if (period >= BLOCKED_PERIOD) ++probeBlocked_;
            }
            if (probeSamples_ >= PROBE_SAMPLES) {
                // Two thirds of the light frames waited for the display: it paces us.
                if (probeBlocked_ * 3 >= probeSamples_ * 2) {
                    mode_ = Mode::Vsync;
                    watchFrames_ = watchFast_ = 0;
                } else {
                    mode_ = Mode::Sleep;
                    sleepSince_ = now;
                }
            } else if (probeFrames_ >= PROBE_FRAMES) {
                // Every frame was heavy: sleeping to the target costs nothing then.
                mode_ = Mode::Sleep;
                sleepSince_ = now;
            }
            return 0.0;
        case Mode::Vsync:
            if (!presented) return Sleep(now);
            deadline_ = now;
            ++watchFrames_;
            if (period < FAST_PERIOD) ++watchFast_;
            if (watchFrames_ >= WATCH_WINDOW) {
                if (watchFast_ >= WATCH_FAST) {
                    mode_ = Mode::Sleep;
                    sleepSince_ = now;
                }
                watchFrames_ = watchFast_ = 0;
            }
            return 0.0;
        case Mode::Sleep:
            if (vsyncRequested_ && now - sleepSince_ >= REPROBE_AFTER) {
                StartProbe(now);
                return 0.0;
            }
            return Sleep(now);
    }
    return 0.0;
}

double FramePacer::Sleep(double now) {
    // Deadlines follow one another at the target period, so rounding of each sleep does not drift the rate;
    // a frame that ran late starts a new cadence instead of rushing to catch up.
    const double next = deadline_ + TARGET_PERIOD;
    if (deadline_ < 0.0 || now >= next) {
        deadline_ = now;
        return 0.0;
    }
    deadline_ = next;
    return next - now;
}

}  // namespace sumfall::platform
