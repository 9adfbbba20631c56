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
// Drawing order on the wall, back to front: the lowest row's mark, the effects that burst at a cell (so they never
// hide a digit or a "?"), then the cells' frames and their symbols.
inline constexpr int ROW_MARK_ORDER = 0;
inline constexpr int UNDER_CELLS_ORDER = 1;
inline constexpr int CELL_ORDER = 2;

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
