#pragma once

// A wall part that reaches up to the stage controller.
#include "scene/Scene.h"
