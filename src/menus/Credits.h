#pragma once

#include "platform/Component.h"

namespace sumfall {

// On the credits screen: any press on its object returns to the main menu.
class Credits : public platform::Component {
public:
    [[nodiscard]] bool HandlesPointer() const override { return true; }
    void OnPointerDown(const platform::PointerEvent& e) override;
};

}  // namespace sumfall
