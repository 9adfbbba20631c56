#pragma once

#include "platform/Renderer.h"

namespace sumfall::platform {

// The sphere primitive, seen flat: a filled circle of diameter 1 times the object's world scale, in the
// material's colour.
class SphereRenderer : public Renderer {};

}  // namespace sumfall::platform
