#pragma once
// The noise lives with the math so that physics and game code can make the same ground.
#include "engine/math/ValueNoise.h"
