#include "platform/Limiter.h"

#include <algorithm>
#include <cmath>

namespace sumfall::platform {

Limiter::Limiter(int sampleRate, float ceiling, float lookaheadSeconds, float releaseSeconds)
    : ceiling_(std::clamp(ceiling, 1e-6f, 1.0f)),
      window_(std::max(1, static_cast<int>(std::lround(lookaheadSeconds * static_cast<float>(sampleRate))))),
      release_(1.0f - std::exp(-1.0f / std::max(1.0f, releaseSeconds * static_cast<float>(sampleRate)))),
      delayed_(static_cast<std::size_t>(window_), 0.0f),
      needed_(static_cast<std::size_t>(window_), 1.0f),
      eased_(static_cast<std::size_t>(window_), 1.0f),
      easedSum_(window_) {}

float Limiter::Process(float in) {
    const float level = std::fabs(in);
    const float need = level > ceiling_ ? ceiling_ / level : 1.0f;
    delayed_[static_cast<std::size_t>(pos_)] = in;
    needed_[static_cast<std::size_t>(pos_)] = need;

    // The least gain any sample still in the window needs; looked for again only when the least one leaves.
    if (need <= lowest_) {
        lowest_ = need;
        lowestAge_ = 0;
    } else if (++lowestAge_ >= window_) {
        lowest_ = 1.0f;
        for (int age = 0; age < window_; ++age) {
            const float g = needed_[static_cast<std::size_t>((pos_ - age + window_) % window_)];
            if (g < lowest_) {
                lowest_ = g;
                lowestAge_ = age;
            }
        }
    }

    // Down at once to what the window needs, back up slowly; the mean over the window then turns a step down
    // into a ramp that ends, at the latest, on the sample that needed it.
    released_ = std::min(lowest_, released_ + (1.0f - released_) * release_);
    float& oldest = eased_[static_cast<std::size_t>(pos_)];
    easedSum_ += static_cast<double>(released_) - static_cast<double>(oldest);
    oldest = released_;

    pos_ = (pos_ + 1) % window_;
    if (pos_ == 0) {  // the running sum is made again once a window, so rounding cannot creep in
        easedSum_ = 0.0;
        for (float g : eased_) easedSum_ += g;
    }
    gain_ = static_cast<float>(easedSum_ / window_);
    // The oldest input: every released gain in the window was at most what it needed, so their mean is too.
    return delayed_[static_cast<std::size_t>(pos_)] * gain_;
}

}  // namespace sumfall::platform
