#pragma once

#include "platform/Component.h"

namespace sumfall {

// The cell's picture behind a target's symbol: an amber "?" on the hidden cell's own drawing, a distinct
// drawing once solved, the plain cell otherwise, so hidden and solved cells differ in shape as well as hue.
class CellLook : public platform::Component {
public:
    static constexpr unsigned HIDDEN_TINT = 0xFFB020;

    void Update() override;

private:
    bool wasHidden = false;
};

}  // namespace sumfall
