#pragma once

// Makes every component of the game known to scene files, and every static holder known to the
// console and to a simulated fresh process start (Statics::reset()).
void registerGameTypes();
