#pragma once

#include "platform/Component.h"
#include "platform/ObjectRef.h"

namespace sumfall {

class PlayField;

// On the launcher: the shield's state, its ten seconds of play (a pause, and with it the guide, the house ad
// and a hidden window, stops them: a reward is not taken away while the child is not playing), its bubble's
// growth and shrink, and its sound.
class Catapult : public platform::Component {
public:
    static constexpr float SHIELD_SECONDS = 10.0f;
    static constexpr float SCALE_STEP = 0.1f;

    // The bubble: a child of the launcher named "Shield". Only its uniform scale changes; it is never hidden.
    platform::ObjectRef shield;
    // The stage in play, set by the launcher's template: its pause stops the shield's clock.
    PlayField* field = nullptr;

    void Awake() override;
    void Update() override;

    void ActivateShield();
    void DeactivateShield();
    [[nodiscard]] bool IsShieldEnabled() const { return isShieldEnabled; }
    [[nodiscard]] float SecondsLeft() const { return counter; }

private:
    [[nodiscard]] bool Paused() const;
    void PlaySound(const char* clip);
    void SetShieldScale(float s);

    float maxScale = 1.2f;
    float scaleVal = 0.0f;
    float counter = 0.0f;
    bool isShieldEnabled = false;
};

}  // namespace sumfall
