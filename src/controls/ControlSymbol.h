#pragma once

#include "platform/Component.h"
#include "platform/ObjectRef.h"
#include "platform/Template.h"

namespace sumfall {

class ControlSymbolView;
class PlayField;

// Behind an option button's digit: a press fires one symbol bullet carrying that digit from the launcher,
// while the button's previous bullet is gone and the game is not paused.
class ControlSymbol : public platform::Component {
public:
    static constexpr int SOUND_ENTRY = 1;

    platform::Template bullet;
    // The view of the same option button, whose symbol is fired.
    ControlSymbolView* controlSymbolView = nullptr;
    // Handed in by the screen's builder.
    PlayField* field = nullptr;

    void OnPointerDown(const platform::PointerEvent& e) override;
    void OnPointerUp(const platform::PointerEvent& e) override;
    [[nodiscard]] bool HandlesPointer() const override { return true; }
    // Once called, the control never fires again.
    void StopFiring() { isStopped = true; }
    [[nodiscard]] platform::Object* LastBullet() const { return cloneBullet.get(); }

private:
    platform::ObjectRef cloneBullet;
    bool isFired = false;
    bool isStopped = false;
};

}  // namespace sumfall
