#pragma once

// Registers the animals: the kill counter.
void registerAnimalsTypes();
