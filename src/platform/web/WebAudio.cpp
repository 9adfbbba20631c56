#include "platform/web/WebAudio.h"

#include <emscripten/emscripten.h>

#include <algorithm>

#include "platform/Services.h"

// The page half of these calls is in site/runtime-audio.js.
// clang-format off
EM_JS(int, web_audio_rate, (), { return SumfallWeb.audioRate(); });
EM_JS(void, web_add_clip, (int nameId, const std::int16_t* samples, int count, int lead),
      { SumfallWeb.addClip(nameId, samples, count, lead); });
EM_JS(int, web_play, (int nameId, double volume), { return SumfallWeb.play(nameId, volume); });
// clang-format on

namespace sumfall::platform {

WebAudio::WebAudio(WebNames& names) : names_(names) {}

bool WebAudio::StartStep() {
    if (started_) return false;
    Log& log = Services::Get().log();
    if (!contextMade_) {
        contextMade_ = true;
        rate_ = web_audio_rate();
        if (rate_ <= 0) {
            log.Warning("Sound is off: this browser has no WebAudio");
            started_ = true;
        } else {
            log.Info("Sound on after the first touch");
        }
        return true;
    }
    const SoundBank& sounds = Services::Get().sounds();
    const auto& names = sounds.ClipNames();
    if (nextClip_ < names.size()) {
        const std::string& name = names[nextClip_++];
        const std::vector<std::int16_t> mono = sounds.Synthesize(name, rate_);
        if (mono.empty())
            log.Warning("Sound '" + name + "' could not be made; it stays silent");
        else
            web_add_clip(names_.Id(name), mono.data(), static_cast<int>(mono.size()), sounds.IsLeadCue(name) ? 1 : 0);
    }
    if (nextClip_ >= names.size()) started_ = true;
    return true;
}

void WebAudio::Play(const std::string& clip, float volume) {
    // Silent until every clip is made (a few frames after the first), as before the first touch.
    if (rate_ <= 0 || !started_) return;
    if (web_play(names_.Id(clip), std::clamp(volume, 0.0f, 1.0f)) >= 0) return;
    const auto& known = Services::Get().sounds().ClipNames();
    // A clip of the sound bank that could not be made stays silent; only a wrong name is a fault.
    if (std::find(known.begin(), known.end(), clip) == known.end() && unknownReported_.insert(clip).second)
        Services::Get().log().Warning("Unknown sound '" + clip + "'");
}

}  // namespace sumfall::platform
