/*
 * Keeps the plays in a fixed ring of entries that refer to clip names by index. While the ring
 * fills, first_ stays 0 and count_ grows; once it is full, count_ stays and first_ steps on with
 * each play.
 */
#include "engine/audio/PlayLog.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace hunt {

namespace {
// Room for the names of every clip a game plays; more are taken as they come.
constexpr size_t kNameRoom = 128;
}  // namespace

PlayLog::PlayLog(size_t capacity) : entries_(std::max<size_t>(capacity, 1)) { names_.reserve(kNameRoom); }

// A linear search. Names are not removed, even by clear(), so stored indices stay good.
uint32_t PlayLog::nameIndex(std::string_view clip) {
    for (size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == clip) return static_cast<uint32_t>(i);
    names_.emplace_back(clip);
    return static_cast<uint32_t>(names_.size() - 1);
}

void PlayLog::add(std::string_view clip, double time, float pitch, float volume, bool oneShot, bool loop,
                  AudioSourceId source) {
    const size_t room = entries_.size();
    size_t slot;
    if (count_ < room) {
        slot = (first_ + count_) % room;
        ++count_;
    } else {
        slot = first_;
        first_ = (first_ + 1) % room;
        if (dropped_++ == 0)
            Log::warning("sound: the play log is full (" + std::to_string(room) +
                         " plays); the oldest plays give way to new ones until it is cleared");
    }
    entries_[slot] = {time, pitch, volume, source, nameIndex(clip), oneShot, loop};
}

void PlayLog::clear() {
    first_ = count_ = dropped_ = 0;
}

AudioPlayRecord PlayLog::operator[](size_t i) const {
    // In a full ring of 3, a fourth play lands in slot 0 and first_ becomes 1, so index 2 reads (1
    // + 2) % 3 = 0, the newest.
    const Entry& e = entries_[(first_ + i) % entries_.size()];
    return {names_[e.name], e.time, e.pitch, e.volume, e.oneShot, e.loop, e.source};
}

}  // namespace hunt
