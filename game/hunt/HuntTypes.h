#pragma once

// Registers the hunting scene: flow, level setup, clock, briefing, slow motion and the environment flags.
void registerHuntTypes();
