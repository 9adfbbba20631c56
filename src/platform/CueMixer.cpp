/*
 * Mixes named mono clips into interleaved 16-bit output. AddClip stores samples as floats, Play
 * adds a voice pointing at a stored clip, and Render advances the voices frame by frame, lowering
 * the others while a lead clip sounds.
 */
#include "platform/CueMixer.h"

#include <algorithm>
#include <cmath>

namespace sumfall::platform {

// With this step duck_ closes about 63% of its remaining gap in DUCK_SECONDS, whatever the sample
// rate.
CueMixer::CueMixer(int sampleRate, int voices)
    : maxVoices_(std::max(1, voices)),
      duckStep_(1.0f - std::exp(-1.0f / (DUCK_SECONDS * static_cast<float>(std::max(1, sampleRate))))),
      limiter_(sampleRate, CEILING) {
    voices_.reserve(static_cast<std::size_t>(maxVoices_));
}

void CueMixer::AddClip(const std::string& name, const std::vector<std::int16_t>& mono, bool lead) {
    Clip& clip = clips_[name];
    clip.lead = lead;
    clip.samples.resize(mono.size());
    std::transform(mono.begin(), mono.end(), clip.samples.begin(), [](std::int16_t s) { return s / 32768.0f; });
    // A voice still playing the clip it replaces would point into freed samples.
    std::erase_if(voices_, [&](const Voice& v) { return v.clip == &clip; });
}

CueMixer::Start CueMixer::Play(const std::string& name, float volume) {
    const auto it = clips_.find(name);
    if (it == clips_.end()) return Start::Unknown;
    const float v = std::clamp(volume, 0.0f, 1.0f);
    if (v <= 0.0f || it->second.samples.empty()) return Start::Playing;  // nothing to hear, nothing to start
    // When all voices are taken the new cue is refused; none already playing is cut off.
    if (static_cast<int>(voices_.size()) >= maxVoices_) return Start::Busy;
    voices_.push_back({&it->second, 0, v});
    return Start::Playing;
}

void CueMixer::Render(std::int16_t* out, int frames, int channels) {
    for (int f = 0; f < frames; ++f) {
        float lead = 0.0f, rest = 0.0f;
        bool leading = false, ended = false;
        for (Voice& v : voices_) {
            // The index is in range because Play starts no empty clip and finished voices are
            // erased before the next frame.
            const float s = v.clip->samples[v.next++] * v.volume;
            if (v.clip->lead) {
                lead += s;
                leading = true;
            } else {
                rest += s;
            }
            ended = ended || v.next >= v.clip->samples.size();
        }
        if (ended) std::erase_if(voices_, [](const Voice& v) { return v.next >= v.clip->samples.size(); });
        const float duckTo = leading ? DUCK : 1.0f;
        // Moves gradually so the level change does not click, and snaps to the target once within
        // 1e-4.
        duck_ = std::fabs(duckTo - duck_) < 1e-4f ? duckTo : duck_ + (duckTo - duck_) * duckStep_;
        const float sum = lead + rest * duck_;
        const float limited = limiter_.Process(sum);
        // Clamped before scaling so that the rounded value fits 16 bits.
        const auto s = static_cast<std::int16_t>(std::lround(std::clamp(limited, -1.0f, 1.0f) * 32767.0f));
        for (int c = 0; c < channels; ++c) *out++ = s;
    }
}

}  // namespace sumfall::platform
