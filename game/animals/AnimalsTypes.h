#pragma once

// Registers the animals: hit points and the kill counter, the hit zones, the kill-points tally.
void registerAnimalsTypes();
