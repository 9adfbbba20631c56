#pragma once

#include <array>

#include "platform/Component.h"
#include "platform/ObjectRef.h"

namespace sumfall {

class PlayField;

// Keyboard play on the game screen, on top of touch: arrows or A/D move the drag point one column, 1-5 press
// and release the option buttons (as a finger would, so every rule of a press holds), Esc or P pauses and
// continues. Losing the window's focus pauses a stage in play; it stays paused until the player continues.
class DesktopControls : public platform::Component {
public:
    static constexpr int OPTIONS = 5;
    // Pointer ids of the keys' presses, clear of any finger or mouse.
    static constexpr int KEY_POINTER_BASE = 1000;

    std::array<platform::ObjectRef, OPTIONS> options;
    // Handed in by the screen's builder.
    PlayField* field = nullptr;

    void Update() override;
    void OnApplicationFocus(bool hasFocus) override;

private:
    void StepColumn(int step);
    void PressOption(int i, bool down);
    void TogglePause();

    std::array<bool, OPTIONS> held{};
};

}  // namespace sumfall
