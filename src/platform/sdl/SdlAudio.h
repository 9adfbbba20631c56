#pragma once

#include <SDL_mixer.h>

#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "platform/CueMixer.h"

namespace sumfall::platform {

// The game's sounds through SDL_mixer's device: every clip synthesised once at start at the device's rate, and
// mixed by the game's own CueMixer (through the mixer's music hook), whose limiter keeps overlapping cues from
// clipping. Without a sound device the game runs on silent, having said so once in the log.
class SdlAudio {
public:
    SdlAudio();
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    [[nodiscard]] bool IsOpen() const { return open_; }
    // volume 0..1; plays on a free voice, or not at all when every voice is busy.
    void Play(const std::string& clip, float volume);
    [[nodiscard]] std::size_t ClipCount() const;

    static constexpr int FREQUENCY = 44100;
    static constexpr int VOICES = 16;

private:
    static void Fill(void* self, Uint8* stream, int bytes);

    bool subsystem_ = false;
    bool open_ = false;
    bool hooked_ = false;
    int frequency_ = 0;
    Uint16 format_ = 0;
    int channels_ = 0;
    // Played from the game's thread, rendered on the device's: the lock is held only for a voice's start or
    // one buffer's mix.
    mutable std::mutex lock_;
    std::unique_ptr<CueMixer> mixer_;
    std::set<std::string> unknownReported_;
    bool busyReported_ = false;
};

}  // namespace sumfall::platform
