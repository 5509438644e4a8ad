#pragma once
#include <string_view>

namespace hunt {

// The keys the kit knows, by name: "a".."z", "0".."9", "f1".."f15", "space", "return",
// "escape", "left shift", "left ctrl", "up", "mouse 0" and so on. Each has a small code, its
// index in the table, so the per-frame state is plain arrays.
class KeyNames {
public:
    // The code of a key name (letters in either case), or -1 when there is no such key.
    static int find(std::string_view name);
    static std::string_view name(int code);
    static int count();
};

}  // namespace hunt
