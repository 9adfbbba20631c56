#pragma once

#include "platform/Engine.h"
#include "platform/Object.h"
#include "platform/Template.h"

namespace sumfall {
class PlayField;
}

namespace sumfall::screens {

// The "catapult" template Scene instantiates (tag "Catapult", carries Catapult, sprite "launcher", the shield
// bubble child named "Shield" with sprite "shield", and the countdown rings "ShieldRing" and "FreezeRing").
platform::Template LauncherTemplate(PlayField& field);
// Symbol bullet (tag "Bullet", Symbol, Bullet, MoveVertical, sprite "bullet").
platform::Template BulletTemplate(PlayField& field);
// Tag "UniversalBullet", no Bullet component: it flies on through the rows above, revealing every hidden target
// in its column, until the top of the screen ends it.
platform::Template UniversalBulletTemplate(PlayField& field);

struct ControlObjects {
    platform::Object* options[5];
    platform::Object* dragSurface;
};

// Builds the drag surface "ControlCatapult" (over the play area) and the five option buttons under the canvas,
// in the bottom band 0..400 canvas units above the bottom edge (within thumb reach, each at least 140 units),
// each with a ControlSymbolView on it or its children and its four icon objects, the option sound list
// (at least four entries: clips "option1".."option4"), an OptionHold on each control, the time freeze's "Frost"
// (first on the canvas, over the wall) and the keyboard's DesktopControls. Every control reaches the stage in
// play through the field.
ControlObjects BuildControls(platform::Engine& engine, platform::Object& canvas, PlayField& field);

}  // namespace sumfall::screens
