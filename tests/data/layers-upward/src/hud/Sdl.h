#pragma once

// A hud part that draws through SDL itself.
#include <SDL.h>
