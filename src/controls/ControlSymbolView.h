#pragma once

#include "platform/Component.h"

namespace sumfall {

namespace platform {
class Object;
}

// The face of one option button: the symbol as text, or one of the three ability icons.
class ControlSymbolView : public platform::Component {
public:
    // Shows a digit (or a blank) through the first text label in its tree.
    platform::Object* number = nullptr;
    platform::Object* bullet = nullptr;
    platform::Object* timer = nullptr;
    platform::Object* shield = nullptr;
    char16_t symbol = 0;

    void SetSymbol(char16_t s) { symbol = s; }
    void Update() override;

private:
    char16_t elderSymbol = u' ';
};

}  // namespace sumfall
