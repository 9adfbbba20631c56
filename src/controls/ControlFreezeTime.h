#pragma once

#include "platform/Component.h"
#include "platform/ObjectRef.h"

namespace sumfall {

class PlayField;

// Behind an option button's timer icon: a press slows the wall for 10 seconds while the player owns a time
// freeze; the release, whatever the press did, spends the stock of every ability.
class ControlFreezeTime : public platform::Component {
public:
    static constexpr int SOUND_ENTRY = 3;
    // Handed in by the screen's builder.
    PlayField* field = nullptr;

    void OnPointerDown(const platform::PointerEvent& e) override;
    void OnPointerUp(const platform::PointerEvent& e) override;
    [[nodiscard]] bool HandlesPointer() const override { return true; }
};

}  // namespace sumfall
