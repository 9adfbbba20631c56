#pragma once

#include "platform/Component.h"
#include "platform/ObjectRef.h"
#include "platform/Template.h"

namespace sumfall {

class PlayField;

// Behind an option button's universal bullet icon: a press fires the universal bullet while the player owns
// one. Firing does not spend it; its first contact with a target spends every ability.
class ControlUniversalBullet : public platform::Component {
public:
    static constexpr int SOUND_ENTRY = 2;

    platform::Template universalBullet;
    // Handed in by the screen's builder.
    PlayField* field = nullptr;

    void OnPointerDown(const platform::PointerEvent& e) override;
    void OnPointerUp(const platform::PointerEvent& e) override;
    [[nodiscard]] bool HandlesPointer() const override { return true; }
    [[nodiscard]] platform::Object* LastBullet() const { return cloneBullet.get(); }

private:
    platform::ObjectRef cloneBullet;
    bool isFired = false;
};

}  // namespace sumfall
