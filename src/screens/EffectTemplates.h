#pragma once

#include "platform/Template.h"

namespace sumfall::screens {

// Where an effect is drawn. One that bursts at a cell of the wall goes under the cells, so it shows around
// them without hiding a digit or a "?"; the rest are drawn over the wall.
enum class EffectLayer { OverTheWall, UnderTheCells };

// Every effect removes itself; whoever instantiates it never destroys it.
// Sprite "explosion", a particle burst and the sound "explosion".
platform::Template ExplosionTemplate(EffectLayer layer = EffectLayer::OverTheWall);
// Sprite "ricochet" and the sound "ricochet".
platform::Template RicochetTemplate(EffectLayer layer = EffectLayer::OverTheWall);
// Sprite "spark" and the sound "clink": a shot stopped by a cell without a "?". Small enough to stay inside
// that cell, and gone within half a second.
platform::Template SparkTemplate();

}  // namespace sumfall::screens
