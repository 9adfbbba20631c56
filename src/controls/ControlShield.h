#pragma once

#include "platform/Component.h"
#include "platform/ObjectRef.h"

namespace sumfall {

class Scene;

// Behind an option button's shield icon: a press raises the launcher's shield while the player owns one; the
// release, whatever the press did, spends the stock of every ability.
class ControlShield : public platform::Component {
public:
    void Start() override;
    void OnPointerDown(const platform::PointerEvent& e) override;
    void OnPointerUp(const platform::PointerEvent& e) override;
    [[nodiscard]] bool HandlesPointer() const override { return true; }

private:
    platform::ComponentRef<Scene> gameScene;
};

}  // namespace sumfall
