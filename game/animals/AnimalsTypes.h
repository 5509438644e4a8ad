#pragma once

// Registers the animals: the kill counter, health and death, the animals' behaviour, movement and
// attacks, the hit zones and the kill-points tally.
void registerAnimalsTypes();
