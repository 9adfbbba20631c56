/*
 * Reads the engine's volume every frame, so the picture follows a change from anywhere; zero shows
 * the crossed-out speaker.
 */
#include "hud/VolumeIcon.h"

#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Object.h"

namespace sumfall {

void VolumeIcon::Update() {
    if (auto* image = gameObject().GetComponent<platform::Image>())
        image->sprite = engine().Volume() > 0.0f ? "icon_sound_on" : "icon_sound_off";
}

}  // namespace sumfall
