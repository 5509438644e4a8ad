#pragma once

// Registers the animals: the kill counter, health and death, the animals' behaviour, movement and
// attacks.
void registerAnimalsTypes();
