#pragma once

#include "platform/Component.h"
#include "platform/ObjectRef.h"

namespace sumfall {

class PlayField;

// Behind an option button's shield icon: a press raises the launcher's shield while the player owns one; the
// release, whatever the press did, spends the stock of every ability.
class ControlShield : public platform::Component {
public:
    // Handed in by the screen's builder.
    PlayField* field = nullptr;

    void OnPointerDown(const platform::PointerEvent& e) override;
    void OnPointerUp(const platform::PointerEvent& e) override;
    [[nodiscard]] bool HandlesPointer() const override { return true; }
};

}  // namespace sumfall
