#pragma once
#include "engine/math/Vector3.h"

// Where each shot ends: every point the bullet strikes (the ground, a rock, an animal) or, when it
// meets nothing, where it is when its flight runs out. The rifle does not know who listens: a
// folder that wants to hear of shots (the animals, which take fright) adds its listener when it
// registers its types.
namespace ShotLanding {
using Listener = void (*)(hunt::Vector3 point);
// Adds a listener; adding one already there changes nothing.
void addListener(Listener listener);
// Tells every listener, in the order they were added.
void report(hunt::Vector3 point);
}  // namespace ShotLanding
