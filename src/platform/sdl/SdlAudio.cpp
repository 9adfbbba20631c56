/*
 * Opens the audio device step by step, fills a CueMixer with the clips the sound bank can make,
 * then lets the device pull mixed buffers through Fill. Play runs on the game's thread and Fill on
 * the device's; both reach the mixer under lock_. A step that fails ends the constructor early and
 * leaves a silent but usable object, and the flags set on the way tell the destructor what to
 * undo.
 */
#include "platform/sdl/SdlAudio.h"

#include <SDL.h>

#include <algorithm>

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
    // The device may grant another rate or channel count than was asked for, so the real values
    // are read back; Fill divides by channels_, so it must be at least 1.
    if (Mix_QuerySpec(&frequency_, &format_, &channels_) == 0 || format_ != AUDIO_S16SYS || channels_ < 1) {
        log.Warning(std::string("Sound is off: the audio device gave no 16-bit format (") + Mix_GetError() + ")");
        Mix_CloseAudio();
        open_ = false;
        return;
    }
    // Synthesised at the device's rate, so the mixer only has to copy each sample to every channel.
    mixer_ = std::make_unique<CueMixer>(frequency_, VOICES);
    const SoundBank& sounds = Services::Get().sounds();
    for (const std::string& name : sounds.ClipNames()) {
        const std::vector<std::int16_t> mono = sounds.Synthesize(name, frequency_);
        if (mono.empty()) {
            log.Warning("Sound '" + name + "' could not be made; it stays silent");
            continue;
        }
        mixer_->AddClip(name, mono, sounds.IsLeadCue(name));
    }
    // Hooked last: from here on Fill can run at any moment, and the clips above were added without
    // the lock.
    Mix_HookMusic(&SdlAudio::Fill, this);
    hooked_ = true;
}

SdlAudio::~SdlAudio() {
    // Unhooked under the device's lock: once this returns, Fill is not running and will not run again.
    if (hooked_) Mix_HookMusic(nullptr, nullptr);
    if (open_) Mix_CloseAudio();
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::Fill(void* self, Uint8* stream, int bytes) {
    auto* audio = static_cast<SdlAudio*>(self);
    // A frame is one sample for each channel: 4096 bytes in stereo are 4096 / (2 * 2) = 1024
    // frames.
    const int frames = bytes / (static_cast<int>(sizeof(std::int16_t)) * audio->channels_);
    std::lock_guard<std::mutex> hold(audio->lock_);
    audio->mixer_->Render(reinterpret_cast<std::int16_t*>(stream), frames, audio->channels_);
}

std::size_t SdlAudio::ClipCount() const {
    std::lock_guard<std::mutex> hold(lock_);
    return mixer_ ? mixer_->ClipCount() : 0;
}

void SdlAudio::Play(const std::string& clip, float volume) {
    CueMixer::Start start = CueMixer::Start::Unknown;
    if (mixer_) {
        std::lock_guard<std::mutex> hold(lock_);
        start = mixer_->Play(clip, volume);
    }
    if (start == CueMixer::Start::Playing) return;
    if (start == CueMixer::Start::Busy) {
        if (!busyReported_) {
            busyReported_ = true;
            Services::Get().log().Info("Every sound voice is busy; extra sounds are dropped");
        }
        return;
    }
    // Without a mixer start stays Unknown, so the bank's names decide whether to warn;
    // insert().second is true only the first time, so each wrong name is logged once.
    const auto& names = Services::Get().sounds().ClipNames();
    // A clip of the sound bank is simply silent here (no device); only a wrong name is a fault.
    if (std::find(names.begin(), names.end(), clip) == names.end() && unknownReported_.insert(clip).second)
        Services::Get().log().Warning("Unknown sound '" + clip + "'");
}

}  // namespace sumfall::platform
