#pragma once

// Makes every component of the game known to scene files, and every static the game's classes
// declare known to the console and to a simulated fresh process start (Statics::reset()).
void registerGameTypes();
