#pragma once

#include "platform/Template.h"

namespace sumfall::screens {

// Row geometry the templates are sized for.
inline constexpr float TARGET_SCALE = 0.5f;
// A shown target's box in its own units: narrower than a column so a bullet never touches a neighbour.
inline constexpr float SHOWN_TARGET_BODY = 1.2f;

platform::Template TargetTemplate();
platform::Template TargetsRowTemplate();
platform::Template WallTemplate();
platform::Template SkullTemplate();
platform::Template FloatingTextTemplate();
platform::Template FloatingLifeTemplate();
platform::Template FloatingBulletTemplate();
platform::Template FloatingFreezeTemplate();
platform::Template FloatingShieldTemplate();

}  // namespace sumfall::screens
