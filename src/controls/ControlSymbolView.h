#pragma once

#include "platform/Component.h"

namespace sumfall {

namespace platform {
class Object;
}

// The face of one option button: the symbol as text, or one of the three ability icons. A new symbol pops in
// (the digit or icon grows from half its size with a slight overshoot), so the player sees which buttons changed;
// a button that keeps its symbol stays still.
class ControlSymbolView : public platform::Component {
public:
    static constexpr float DEAL_SECONDS = 0.25f;
    static constexpr float DEAL_START_SCALE = 0.5f;

    // Shows a digit (or a blank) through the first text label in its tree.
    platform::Object* number = nullptr;
    platform::Object* bullet = nullptr;
    platform::Object* timer = nullptr;
    platform::Object* shield = nullptr;
    char16_t symbol = 0;

    void SetSymbol(char16_t s) { symbol = s; }
    void Update() override;
    // The new symbol is still popping in.
    [[nodiscard]] bool IsDealing() const { return popping != nullptr; }

private:
    void Pop(float dt);

    char16_t elderSymbol = u' ';
    // The picture or label growing in, and for how long it has.
    platform::Object* popping = nullptr;
    float poppedFor = 0.0f;
};

}  // namespace sumfall
