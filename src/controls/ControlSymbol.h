#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/ObjectRef.h"
#include "platform/Template.h"
#include "platform/WorldSprite.h"

namespace sumfall {

class ControlSymbolView;
class PlayField;

// Behind an option button's digit: a press fires one symbol bullet carrying that digit from the launcher,
// while the button's previous bullet is gone and the game is not paused.
class ControlSymbol : public platform::Component {
public:
    static constexpr int SOUND_ENTRY = 1;

    platform::Template bullet;
    // What its bullet carrying a digit draws at a place (the template's pictures), to make ready before a press.
    std::vector<platform::WorldSprite> (*bulletLook)(char16_t digit, platform::Vec3 at) = nullptr;
    // The view of the same option button, whose symbol is fired.
    ControlSymbolView* controlSymbolView = nullptr;
    // Handed in by the screen's builder.
    PlayField* field = nullptr;

    void OnPointerDown(const platform::PointerEvent& e) override;
    void OnPointerUp(const platform::PointerEvent& e) override;
    [[nodiscard]] bool HandlesPointer() const override { return true; }
    // Makes ready the look of the bullet the digit shown now would fire (called once a new digit has popped in).
    void PrepareShot();
    // Once called, the control never fires again.
    void StopFiring() { isStopped = true; }
    [[nodiscard]] platform::Object* LastBullet() const { return cloneBullet.get(); }

private:
    platform::ObjectRef cloneBullet;
    bool isFired = false;
    bool isStopped = false;
};

}  // namespace sumfall
