#pragma once

#include <string>
#include <string_view>

namespace sumfall {

// The odds of the reward handed out at a level-up, as cumulative thresholds on a 0..maxRange scale.
class UserAbilityRatio {
public:
    // The ability kinds of the whole game; scoring dispatches on these exact texts.
    static constexpr std::string_view LIFE = "life";
    static constexpr std::string_view BULLET = "bullet";
    static constexpr std::string_view SHIELD = "shield";
    static constexpr std::string_view TIMER = "timer";

    // Relative weights of life, bullet, shield and timer.
    UserAbilityRatio(float ratioUserLife, float ratioBullet, float ratioShield, float ratioTimer);

    // One reward kind, drawn with the odds above.
    [[nodiscard]] std::string GetRandom() const;

    [[nodiscard]] float RatioUserLife() const { return ratioUserLife; }
    [[nodiscard]] float RatioBullet() const { return ratioBullet; }
    [[nodiscard]] float RatioShield() const { return ratioShield; }
    [[nodiscard]] float RatioTimer() const { return ratioTimer; }
    [[nodiscard]] int MaxRange() const { return maxRange; }

private:
    int maxRange = 100;
    float ratioUserLife = 0.0f;
    float ratioBullet = 0.0f;
    float ratioShield = 0.0f;
    float ratioTimer = 0.0f;
};

}  // namespace sumfall
