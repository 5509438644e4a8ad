#pragma once

namespace hunt {

class Console;

// `anim OBJ CLIP` answers the state of one clip of the Animation on OBJ (normalizedTime, time,
// speed, weight, enabled, length); `anim OBJ CLIP FIELD VALUE` writes normalizedTime, time, speed,
// weight or enabled first.
void addAnimCommands(Console& console);

}  // namespace hunt
