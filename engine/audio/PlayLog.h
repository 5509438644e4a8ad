#pragma once
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace hunt {

using AudioSourceId = uint32_t;  // 0 is no source

// One play of a clip, as the play log keeps it.
struct AudioPlayRecord {
    std::string clip;
    double time = 0;  // AudioDevice::time() when it started
    float pitch = 1;
    float volume = 1;
    bool oneShot = false;
    bool loop = false;
    AudioSourceId source = 0;
};

// What was played, oldest first, in room made once: a ring of `capacity` plays and the names of
// the clips played, each kept once. Adding a play allocates nothing once its clip's name is known,
// so a headless frame that plays a sound stays free of heap allocations. When the ring is full the
// oldest play gives way to the newest, and the first play dropped since the last clear() is
// logged. Reading a play makes the record with its clip's name.
class PlayLog {
public:
    static constexpr size_t kDefaultCapacity = 4096;

    explicit PlayLog(size_t capacity = kDefaultCapacity);

    void add(std::string_view clip, double time, float pitch, float volume, bool oneShot, bool loop,
             AudioSourceId source);
    void clear();

    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    size_t capacity() const { return entries_.size(); }
    // Plays that gave way to newer ones since the last clear().
    size_t dropped() const { return dropped_; }

    AudioPlayRecord operator[](size_t i) const;  // 0 is the oldest kept
    AudioPlayRecord back() const { return (*this)[count_ - 1]; }

    class iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = AudioPlayRecord;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = AudioPlayRecord;
        iterator(const PlayLog* log, size_t i) : log_(log), i_(i) {}
        AudioPlayRecord operator*() const { return (*log_)[i_]; }
        iterator& operator++() {
            ++i_;
            return *this;
        }
        bool operator==(const iterator& o) const { return i_ == o.i_; }

    private:
        const PlayLog* log_;
        size_t i_;
    };
    iterator begin() const { return {this, 0}; }
    iterator end() const { return {this, count_}; }

private:
    struct Entry {
        double time = 0;
        float pitch = 1, volume = 1;
        AudioSourceId source = 0;
        uint32_t name = 0;  // into names_
        bool oneShot = false, loop = false;
    };
    uint32_t nameIndex(std::string_view clip);

    std::vector<Entry> entries_;
    std::vector<std::string> names_;
    size_t first_ = 0;  // the oldest entry
    size_t count_ = 0;
    size_t dropped_ = 0;
};

}  // namespace hunt
