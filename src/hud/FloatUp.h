#pragma once

#include <functional>

#include "platform/Component.h"

namespace sumfall {

// Lets a floating score or reward marker drift up from the launcher and fade, so it reads and goes.
class FloatUp : public platform::Component {
public:
    float speed = 160.0f;  // canvas units per second
    float fadeSeconds = 1.5f;
    // Screen pixels from the bottom that its top never rises past (the lowest row's underside); none if unset.
    std::function<float()> ceiling;

    void Update() override;
    // Still clear enough to read: early in its fade.
    [[nodiscard]] bool IsReadable() const { return age < fadeSeconds * READABLE_SHARE; }
    // Fully bright again, where it stands: it has just shown new points.
    void Renew() { age = 0.0f; }

private:
    static constexpr float READABLE_SHARE = 0.6f;
    float age = 0.0f;
};

}  // namespace sumfall
