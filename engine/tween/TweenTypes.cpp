#include "engine/tween/TweenTypes.h"

namespace hunt {

void registerTweenTypes() {}

}  // namespace hunt
