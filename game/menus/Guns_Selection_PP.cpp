/*
 * Holds the chosen gun's number, 0 at each program start.
 */
#include "game/menus/Guns_Selection_PP.h"

int Guns_Selection_PP::g_no = 0;
