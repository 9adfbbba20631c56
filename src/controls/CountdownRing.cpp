/*
 * Start builds the dots once; after that each Update turns the seconds left into a number of lit
 * dots and repaints only when that number changes. A new colour set in between therefore shows at
 * the next change.
 */
#include "controls/CountdownRing.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/Engine.h"
#include "platform/Material.h"
#include "platform/Object.h"
#include "platform/SphereRenderer.h"

namespace sumfall {

void CountdownRing::Start() {
    constexpr float TURN = 6.28318531f;
    for (int i = 0; i < DOTS; ++i) {
        platform::Object* dot = engine().CreateObject("Dot" + std::to_string(i + 1), &gameObject());
        // Dot 1 at the top, the others clockwise.
        const float a = TURN * static_cast<float>(i) / static_cast<float>(DOTS);
        dot->SetLocalPosition({radius * std::sin(a), radius * std::cos(a), 0.0f});
        dot->SetLocalScale({dotSize, dotSize, dotSize});
        dot->AddComponent<platform::SphereRenderer>()->sortingOrder = sortingOrder;
        // Hidden to match lit starting at 0, because Update calls Light only on a difference.
        dot->SetActive(false);
        dots.emplace_back(dot);
    }
    Update();
}

void CountdownRing::Update() {
    if (dots.empty()) return;
    const float left = secondsLeft ? secondsLeft() : -1.0f;
    // With seconds at 10, 2.5 left gives 0.25, and 0.25 of 30 dots is 7.5, rounded up to 8 lit.
    fraction = left > 0.0f && seconds > 0.0f ? std::min(left / seconds, 1.0f) : 0.0f;
    // The last dot stays lit until the very end.
    const int n = left >= 0.0f ? std::clamp(static_cast<int>(std::ceil(fraction * DOTS)), 1, DOTS) : 0;
    if (n != lit) Light(n);
}

void CountdownRing::Light(int n) {
    lit = n;
    platform::Color dim = color;
    dim.a *= DIM_ALPHA;
    for (int i = 0; i < DOTS; ++i) {
        platform::Object* dot = dots[i].get();
        if (!dot) continue;
        dot->SetActive(n > 0);
        if (auto* look = dot->GetComponent<platform::SphereRenderer>()) look->material->color = i < n ? color : dim;
    }
}

}  // namespace sumfall
