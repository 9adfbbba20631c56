#pragma once

#include "platform/Math.h"

namespace sumfall::platform {

// Shared look of renderers; one material may serve several renderers at once.
struct Material {
    Color color;
};

}  // namespace sumfall::platform
