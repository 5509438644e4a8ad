#pragma once

// Registers the menus: the launcher, the scene forwarder and the choices handed to the hunt.
void registerMenusTypes();
