/*
 * Polls the animator's flags each frame and writes the chosen sprite name to the sprite renderer,
 * the image or both, whichever the object has.
 */
#include "hud/FaceLook.h"

#include "platform/Animator.h"
#include "platform/Image.h"
#include "platform/Object.h"
#include "platform/SpriteRenderer.h"

namespace sumfall {

// The first raised flag wins, so the order of the checks is the priority.
std::string FaceLook::CurrentSprite() const {
    const auto* animator = gameObject().GetComponent<platform::Animator>();
    if (!animator) return CALM;
    if (animator->GetBool("RIP")) return RIP;
    if (animator->GetBool("Hurt")) return HURT;
    if (animator->GetBool("Laugh")) return LAUGH;
    return CALM;
}

void FaceLook::Update() {
    const std::string sprite = CurrentSprite();
    if (auto* r = gameObject().GetComponent<platform::SpriteRenderer>()) r->sprite = sprite;
    if (auto* img = gameObject().GetComponent<platform::Image>()) img->sprite = sprite;
}

}  // namespace sumfall
