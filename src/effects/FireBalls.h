#pragma once

#include <memory>

#include "platform/Component.h"
#include "platform/Material.h"
#include "platform/Math.h"
#include "platform/ObjectRef.h"

namespace sumfall {

// A ring of five small white spheres around its object, turning clockwise by a fixed angle every physics
// step. The object needs a renderer: the spheres share its material.
class FireBalls : public platform::Component {
public:
    static constexpr int BALLS = 5;

    void Start() override;
    void FixedUpdate() override;

    [[nodiscard]] platform::Object* Ball(int i) const { return spheres[i].get(); }

private:
    platform::Object* makeSphere(const std::shared_ptr<platform::Material>& material, float scale,
                                 platform::Vec3 position);

    float ballScale = 0.2f;
    float rotateSpeed = -2.0f;
    float nearPosition = 0.8f;
    platform::ObjectRef spheres[BALLS];
};

}  // namespace sumfall
