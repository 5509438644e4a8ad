#pragma once
// The height grid lives with the math so that physics can take it without the drawing.
#include "engine/math/HeightGrid.h"
