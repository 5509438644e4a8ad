#pragma once

namespace hunt {

// Tweens are started from code and declare no scene components; this is here so that the program
// registers every module alike.
void registerTweenTypes();

}  // namespace hunt
