#pragma once

namespace sumfall::platform {
class Component;
}

namespace sumfall {

// Plays one entry of an option control's sound list: the sound sources on its own object and then on each
// parent outward, active objects only. A list too short for the entry plays nothing.
void PlayOptionSound(const platform::Component& control, int entry);

}  // namespace sumfall
