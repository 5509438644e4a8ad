#pragma once

namespace hunt {

class Console;
class PrefStore;

// `pref get KEY` and `pref set KEY VALUE` (an integer VALUE is stored as an integer, anything else
// as a text).
void addPrefCommands(Console& console, PrefStore& store);

}  // namespace hunt
