/*
 * Storage and start values of the level statics: index 0, both flags false.
 */
#include "game/state/GlobalScripts.h"

int GlobalScripts::CurrLevelIndex = 0;
bool GlobalScripts::GameStarted = false;
bool GlobalScripts::timeOver = false;
