#pragma once

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/Math.h"

namespace sumfall::platform {

// The game's colours as SDL's 8-bit channels, rounded to the nearest step.
inline Uint8 ToSdlChannel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

inline SDL_Color ToSdl(Color c) { return {ToSdlChannel(c.r), ToSdlChannel(c.g), ToSdlChannel(c.b), ToSdlChannel(c.a)}; }

}  // namespace sumfall::platform
