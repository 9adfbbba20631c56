#pragma once

#include <SDL_mixer.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace sumfall::platform {

// The game's sounds through SDL_mixer: every clip synthesised once at start in the device's own format.
// Without a sound device the game runs on silent, having said so once in the debug log.
class SdlAudio {
public:
    SdlAudio();
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    [[nodiscard]] bool IsOpen() const { return open_; }
    // volume 0..1; plays on a free channel, or not at all when every channel is busy.
    void Play(const std::string& clip, float volume);
    [[nodiscard]] std::size_t ClipCount() const { return clips_.size(); }

    static constexpr int FREQUENCY = 44100;
    static constexpr int CHANNELS = 16;

private:
    struct Clip {
        std::vector<Uint8> samples;  // owned here; the chunk points into it
        Mix_Chunk* chunk = nullptr;
    };
    bool LoadClips();

    bool subsystem_ = false;
    bool open_ = false;
    int frequency_ = 0;
    Uint16 format_ = 0;
    int channels_ = 0;
    std::map<std::string, Clip> clips_;
    std::set<std::string> unknownReported_;
    bool busyReported_ = false;
};

}  // namespace sumfall::platform
