#pragma once

#include "platform/Component.h"

namespace sumfall {

// On the credits screen: any press on its object returns to the main menu, as does its Back button.
class Credits : public platform::Component {
public:
    void GoBack();
    [[nodiscard]] bool HandlesPointer() const override { return true; }
    void OnPointerDown(const platform::PointerEvent& e) override;
};

}  // namespace sumfall
