#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/prefs/PrefLog.h"

namespace hunt {

// Reads the two log files beside a store whose SQLite file has folded up to record `folded`, and
// returns the records that follow it, in order: the writes acknowledged but not yet folded when
// the program last stopped. Says in the log what it refuses:
// - a damaged end (a record cut short or not matching its checksum, as a power loss leaves it):
//   the records before it are kept, the rest is refused;
// - a file that is no preference log (or too large to be one), or records that do not follow the
//   store (a record missing in between): the file is moved aside as "<store>.damaged-<N>-log1"
//   (or -log2) after what does follow is taken.
std::vector<PrefLogRecord> replayPrefLog(const std::string& storePath, uint64_t folded);

}  // namespace hunt
