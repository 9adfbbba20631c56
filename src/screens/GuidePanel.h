#pragma once

namespace sumfall::platform {
class Engine;
class Object;
}  // namespace sumfall::platform

namespace sumfall::screens {

// Builds the guide under the canvas, hidden: a full-screen panel named "Guide" carrying GuideTap, with the
// five picture pages in each language drawn from the game's sprites and captioned in that language. A guide
// button shows it by activating it. Built last, so it lies over everything else on the canvas.
platform::Object* BuildGuidePanel(platform::Engine& engine, platform::Object& canvas);

}  // namespace sumfall::screens
