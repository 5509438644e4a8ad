#pragma once

namespace hunt {

class Console;

// The running engine's sound, for scripts and designers:
//   audio log      what was played since the start (or the last clear): clip, time, pitch, volume,
//                  one-shot and loop flags, and the object of the source when it still exists
//   audio clear    empties the log
//   audio state    the back end, the pauses, and every enabled source with its clip and settings
void addAudioCommands(Console& console);

}  // namespace hunt
