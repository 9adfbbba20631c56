#include "platform/sdl/SdlAudio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/ClipSynth.h"
#include "platform/Services.h"

namespace sumfall::platform {

SdlAudio::SdlAudio() {
    Log& log = Services::Get().log();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log.Warning(std::string("Sound is off: no audio system (") + SDL_GetError() + ")");
        return;
    }
    subsystem_ = true;
    if (Mix_OpenAudio(FREQUENCY, AUDIO_S16SYS, 2, 1024) != 0) {
        log.Warning(std::string("Sound is off: the audio device did not open (") + Mix_GetError() + ")");
        return;
    }
    open_ = true;
    if (Mix_QuerySpec(&frequency_, &format_, &channels_) == 0) {
        log.Warning(std::string("Sound is off: the audio device gave no format (") + Mix_GetError() + ")");
        Mix_CloseAudio();
        open_ = false;
        return;
    }
    Mix_AllocateChannels(CHANNELS);
    if (!LoadClips()) {
        Mix_CloseAudio();
        open_ = false;
    }
}

SdlAudio::~SdlAudio() {
    if (open_) Mix_HaltChannel(-1);
    for (auto& [name, clip] : clips_) Mix_FreeChunk(clip.chunk);
    clips_.clear();
    if (open_) Mix_CloseAudio();
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::LoadClips() {
    Log& log = Services::Get().log();
    for (const std::string& name : ClipNames()) {
        // Synthesised at the device's rate, so only the sample format and channel count need converting.
        const std::vector<std::int16_t> mono = SynthesizeClip(name, frequency_);
        if (mono.empty()) {
            log.Warning("Sound '" + name + "' could not be made; it stays silent");
            continue;
        }
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, frequency_, format_, static_cast<Uint8>(channels_), frequency_) <
            0) {
            log.Warning(std::string("Sound is off: cannot convert to the device's format (") + SDL_GetError() + ")");
            return false;
        }
        Clip clip;
        const std::size_t inBytes = mono.size() * sizeof(std::int16_t);
        clip.samples.resize(inBytes * static_cast<std::size_t>(std::max(1, cvt.len_mult)));
        std::memcpy(clip.samples.data(), mono.data(), inBytes);
        std::size_t outBytes = inBytes;
        if (cvt.needed) {
            cvt.buf = clip.samples.data();
            cvt.len = static_cast<int>(inBytes);
            if (SDL_ConvertAudio(&cvt) != 0) {
                log.Warning("Sound '" + name + "' could not be converted (" + SDL_GetError() + "); it stays silent");
                continue;
            }
            outBytes = static_cast<std::size_t>(cvt.len_cvt);
        }
        clip.samples.resize(outBytes);
        clip.chunk = Mix_QuickLoad_RAW(clip.samples.data(), static_cast<Uint32>(clip.samples.size()));
        if (!clip.chunk) {
            log.Warning("Sound '" + name + "' could not be loaded (" + Mix_GetError() + "); it stays silent");
            continue;
        }
        // The vector's buffer does not move when the Clip is moved into the map.
        clips_.emplace(name, std::move(clip));
    }
    return true;
}

void SdlAudio::Play(const std::string& clip, float volume) {
    auto it = clips_.find(clip);
    if (it == clips_.end()) {
        const auto& names = ClipNames();
        const bool known = std::find(names.begin(), names.end(), clip) != names.end();
        // A clip the synthesiser knows is simply silent here (no device); only a wrong name is a fault.
        if (!known && unknownReported_.insert(clip).second)
            Services::Get().log().Warning("Unknown sound '" + clip + "'");
        return;
    }
    if (!open_) return;
    const int level = static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    if (level <= 0) return;
    // The channel's volume is set before the clip starts on it, so no sample plays at the previous level.
    for (int ch = 0; ch < CHANNELS; ++ch) {
        if (Mix_Playing(ch)) continue;
        Mix_Volume(ch, level);
        if (Mix_PlayChannel(ch, it->second.chunk, 0) == ch) return;
    }
    if (!busyReported_) {
        busyReported_ = true;
        Services::Get().log().Info("Every sound channel is busy; extra sounds are dropped");
    }
}

}  // namespace sumfall::platform
