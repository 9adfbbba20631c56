#pragma once

#include "platform/Template.h"

namespace sumfall::screens {

// Both effects remove themselves; whoever instantiates them never destroys them.
// Sprite "explosion", a particle burst and the sound "explosion".
platform::Template ExplosionTemplate();
// Sprite "ricochet" and the sound "ricochet".
platform::Template RicochetTemplate();

}  // namespace sumfall::screens
