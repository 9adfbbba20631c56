#pragma once

#include "platform/Component.h"

namespace sumfall {

class PlayField;

// On each control of an option button: while a finger, the mouse or a key holds the button, the options are not
// dealt again under it; the deal that waited comes with the release.
class OptionHold : public platform::Component {
public:
    // Handed in by the screen's builder.
    PlayField* field = nullptr;

    void OnPointerDown(const platform::PointerEvent& e) override;
    void OnPointerUp(const platform::PointerEvent& e) override;
    [[nodiscard]] bool HandlesPointer() const override { return true; }

private:
    int held = 0;
};

}  // namespace sumfall
