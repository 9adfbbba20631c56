#pragma once

#include <memory>

#include "platform/Component.h"
#include "platform/Material.h"

namespace sumfall::platform {

// Base of everything drawn in world space. Lower sortingOrder is drawn first; ties by larger z first.
class Renderer : public Component {
public:
    std::shared_ptr<Material> material = std::make_shared<Material>();
    int sortingOrder = 0;
};

}  // namespace sumfall::platform
