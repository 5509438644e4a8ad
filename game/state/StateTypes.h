#pragma once

// Registers the game state: the global statics and both wallets.
void registerStateTypes();
