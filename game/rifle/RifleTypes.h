#pragma once

// Registers the rifle's components and statics.
void registerRifleTypes();
