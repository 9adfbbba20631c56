#pragma once

#include <functional>
#include <vector>

#include "platform/Component.h"
#include "platform/ObjectRef.h"

namespace sumfall {

// A ring of dots around its object that shows how much of a countdown is left: from the top, clockwise, the
// share of time left is lit and the rest dim, so the lit arc shrinks back to the top as time runs out. Hidden
// while nothing counts down; it follows the countdown as it is, paused or not.
class CountdownRing : public platform::Component {
public:
    static constexpr int DOTS = 30;
    static constexpr float DIM_ALPHA = 0.3f;

    // Seconds left out of `seconds`; negative while nothing runs.
    std::function<float()> secondsLeft;
    float seconds = 10.0f;
    float radius = 1.0f;    // world units from the object's centre
    float dotSize = 0.12f;  // diameter in world units
    platform::Color color;
    int sortingOrder = 0;

    void Start() override;
    void Update() override;

    // The share of the countdown left, 0 to 1; 0 while hidden.
    [[nodiscard]] float Fraction() const { return fraction; }
    [[nodiscard]] int LitDots() const { return lit; }
    [[nodiscard]] bool IsShown() const { return lit > 0; }

private:
    void Light(int n);

    std::vector<platform::ObjectRef> dots;
    float fraction = 0.0f;
    int lit = 0;
};

}  // namespace sumfall
