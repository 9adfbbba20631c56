#pragma once

#include "platform/Template.h"

namespace sumfall {
class PlayField;
}

namespace sumfall::screens {

// Row geometry the templates are sized for.
inline constexpr float TARGET_SCALE = 0.5f;
// A shown target's box in its own units: narrower than a column so a bullet never touches a neighbour.
inline constexpr float SHOWN_TARGET_BODY = 1.2f;

// The wall, its cells and its skulls reach the stage in play through the field they are given.
platform::Template TargetTemplate(PlayField& field);
platform::Template TargetsRowTemplate(PlayField& field);
platform::Template WallTemplate(PlayField& field);
platform::Template SkullTemplate(PlayField& field);
platform::Template FloatingTextTemplate();
platform::Template FloatingLifeTemplate();
platform::Template FloatingBulletTemplate();
platform::Template FloatingFreezeTemplate();
platform::Template FloatingShieldTemplate();

}  // namespace sumfall::screens
