#pragma once

// Registers the rifle and the player: the rifle and its front-end, casings, the look controller and
// its mappings, the camera helpers and the bullet camera's flag.
void registerRifleTypes();
