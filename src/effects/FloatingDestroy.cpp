/*
 * Schedules the object's removal as soon as the component starts.
 */
#include "effects/FloatingDestroy.h"

#include "platform/Object.h"

namespace sumfall {

void FloatingDestroy::Start() { Destroy(&gameObject(), LIFETIME); }

}  // namespace sumfall
