/*
 * Builds a ring of spheres at start and turns it on each physics step. Start fills the sphere
 * references that FixedUpdate then walks, and each sphere is parented to the object that carries
 * the component.
 */
#include "effects/FireBalls.h"

#include <stdexcept>

#include "platform/Engine.h"
#include "platform/Object.h"
#include "platform/Renderer.h"

namespace sumfall {

void FireBalls::Start() {
    auto* renderer = gameObject().GetComponent<platform::Renderer>();
    if (!renderer) throw std::runtime_error("FireBalls needs a renderer on its object for the spheres' material");
    renderer->material->color = {1.0f, 1.0f, 1.0f, 1.0f};
    const platform::Vec3 centre = gameObject().position();
    // Made straight above at x = 0 and z = 0, then turned into place about the object's own position.
    for (auto& sphere : spheres)
        sphere = makeSphere(renderer->material, ballScale, {0.0f, centre.y + nearPosition, 0.0f});
    // Sphere 0 keeps its starting place; the others turn by 72, 144, 216 and 288 degrees. The step
    // is 360 / 5, so it has to change together with BALLS.
    for (int i = 1; i < BALLS; ++i) spheres[i]->RotateAround(centre, 72.0f * static_cast<float>(i));
}

void FireBalls::FixedUpdate() {
    // Read again on each step so the ring turns about where the object is now. At -2 degrees a
    // step, a full turn takes 180 steps.
    const platform::Vec3 centre = gameObject().position();
    for (auto& sphere : spheres)
        if (sphere) sphere->RotateAround(centre, rotateSpeed);
}

platform::Object* FireBalls::makeSphere(const std::shared_ptr<platform::Material>& material, float scale,
                                        platform::Vec3 position) {
    platform::Object* sphere = engine().CreatePrimitiveSphere();
    sphere->GetComponent<platform::Renderer>()->material = material;
    sphere->SetLocalScale({scale, scale, scale});
    sphere->SetPosition(position);
    sphere->SetParent(&gameObject(), true);
    return sphere;
}

}  // namespace sumfall
