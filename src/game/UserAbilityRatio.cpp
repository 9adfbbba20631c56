#include "game/UserAbilityRatio.h"

#include "platform/Services.h"

namespace sumfall {

UserAbilityRatio::UserAbilityRatio(float l, float b, float s, float t) {
    // Single precision throughout, summed in this order, so the thresholds come out exactly as tabulated.
    const float a = static_cast<float>(maxRange) / (((l + b) + s) + t);
    ratioUserLife = a * l;
    ratioBullet = a * b + a * l;
    ratioShield = a * s + ratioBullet;
    ratioTimer = a * t + ratioShield;
}

std::string UserAbilityRatio::GetRandom() const {
    // The upper bound is excluded, so maxRange itself is never drawn.
    const float r = static_cast<float>(platform::Services::Get().random().Range(1, maxRange));
    if (r >= 1.0f && r <= ratioUserLife) return std::string(LIFE);
    if (r > ratioUserLife && r <= ratioBullet) return std::string(BULLET);
    if (r > ratioBullet && r <= ratioShield) return std::string(SHIELD);
    if (r > ratioShield && r <= ratioTimer) return std::string(TIMER);
    return std::string(LIFE);
}

}  // namespace sumfall
