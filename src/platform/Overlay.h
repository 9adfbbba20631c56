#pragma once

#include "platform/DrawList.h"
#include "platform/InputEvent.h"
#include "platform/TextMetrics.h"

namespace sumfall::platform {

// Something shown over the whole game that suspends it while active (the house ad).
class Overlay {
public:
    virtual ~Overlay() = default;
    [[nodiscard]] virtual bool IsActive() const = 0;
    virtual void Update(float realDeltaSeconds) = 0;
    // Pointer positions in window pixels; only presses are sent.
    virtual void OnPointerDown(float x, float y) = 0;
    virtual void AppendDraw(DrawList& list, TextMetrics& metrics) = 0;
};

}  // namespace sumfall::platform
