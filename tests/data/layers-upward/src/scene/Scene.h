#pragma once

#include "wall/Upward.h"
