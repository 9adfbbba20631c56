#include "platform/SeededRandom.h"

namespace sumfall::platform {

int SeededRandom::Range(int a, int b) {
    if (a == b) return a;
    if (b < a) std::swap(a, b);
    // Upper bound excluded; distribution objects are cheap and keep the draw exactly uniform.
    std::uniform_int_distribution<long long> d(a, static_cast<long long>(b) - 1);
    return static_cast<int>(d(engine_));
}

float SeededRandom::Range(float a, float b) {
    if (a == b) return a;
    std::uniform_real_distribution<float> d(std::min(a, b), std::max(a, b));
    return d(engine_);
}

}  // namespace sumfall::platform
