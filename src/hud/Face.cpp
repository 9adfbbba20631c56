/*
 * Turns brief events into animator parameters. A mood sets its flag at once and leaves a delayed
 * call to clear it after MOOD_SECONDS; that call is found by the name registered in Awake, so the
 * two strings must match. Laugh and Hurt are separate flags and can be up together.
 */
#include "hud/Face.h"

#include <stdexcept>

#include "platform/Animator.h"
#include "platform/Object.h"

namespace sumfall {

void Face::Awake() {
    RegisterCall("StopLaugh", [this] { StopLaugh(); });
    RegisterCall("StopHurt", [this] { StopHurt(); });
}

void Face::Start() { animator = gameObject().GetComponent<platform::Animator>(); }

platform::Animator& Face::Anim() {
    // A row can be solved before the face's first frame; take the animator then.
    if (!animator) animator = gameObject().GetComponent<platform::Animator>();
    if (!animator) throw std::runtime_error("Face needs an Animator on its object");
    return *animator;
}

void Face::MakeLaugh() {
    Anim().SetBool("Laugh", true);
    Invoke("StopLaugh", MOOD_SECONDS);
}

void Face::StopLaugh() { Anim().SetBool("Laugh", false); }

void Face::MakeHurt() {
    Anim().SetBool("Hurt", true);
    Invoke("StopHurt", MOOD_SECONDS);
}

void Face::StopHurt() { Anim().SetBool("Hurt", false); }

// At zero or below, RIP is raised as well, and nothing in this class lowers it again.
void Face::Life(float life) {
    Anim().SetFloat("Life", life);
    if (life <= 0.0f) Anim().SetBool("RIP", true);
}

}  // namespace sumfall
