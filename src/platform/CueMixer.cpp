#include "platform/CueMixer.h"

#include <algorithm>
#include <cmath>

namespace sumfall::platform {

CueMixer::CueMixer(int sampleRate, int voices) : maxVoices_(std::max(1, voices)), limiter_(sampleRate, CEILING) {
    voices_.reserve(static_cast<std::size_t>(maxVoices_));
}

void CueMixer::AddClip(const std::string& name, const std::vector<std::int16_t>& mono) {
    std::vector<float>& clip = clips_[name];
    clip.resize(mono.size());
    std::transform(mono.begin(), mono.end(), clip.begin(), [](std::int16_t s) { return s / 32768.0f; });
    // A voice still playing the clip it replaces would point into freed samples.
    std::erase_if(voices_, [&](const Voice& v) { return v.clip == &clip; });
}

CueMixer::Start CueMixer::Play(const std::string& name, float volume) {
    const auto it = clips_.find(name);
    if (it == clips_.end()) return Start::Unknown;
    const float v = std::clamp(volume, 0.0f, 1.0f);
    if (v <= 0.0f || it->second.empty()) return Start::Playing;  // nothing to hear, nothing to start
    if (static_cast<int>(voices_.size()) >= maxVoices_) return Start::Busy;
    voices_.push_back({&it->second, 0, v});
    return Start::Playing;
}

void CueMixer::Render(std::int16_t* out, int frames, int channels) {
    for (int f = 0; f < frames; ++f) {
        float sum = 0.0f;
        bool ended = false;
        for (Voice& v : voices_) {
            sum += (*v.clip)[v.next++] * v.volume;
            ended = ended || v.next >= v.clip->size();
        }
        if (ended) std::erase_if(voices_, [](const Voice& v) { return v.next >= v.clip->size(); });
        const float limited = limiter_.Process(sum);
        const auto s = static_cast<std::int16_t>(std::lround(std::clamp(limited, -1.0f, 1.0f) * 32767.0f));
        for (int c = 0; c < channels; ++c) *out++ = s;
    }
}

}  // namespace sumfall::platform
