#pragma once

#include "platform/Component.h"

namespace sumfall {

namespace platform {
class Animator;
}

// Drives the face's animator: "Laugh", "Hurt", "Life" (0 to 1) and "RIP".
class Face : public platform::Component {
public:
    static constexpr float MOOD_SECONDS = 0.2f;

    void Awake() override;
    void Start() override;
    void MakeLaugh();
    void StopLaugh();
    void MakeHurt();
    void Life(float life);

private:
    void StopHurt();
    platform::Animator& Anim();

    platform::Animator* animator = nullptr;
};

}  // namespace sumfall
