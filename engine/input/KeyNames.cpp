/*
 * Maps key names to small codes and back through one fixed table, where a name's index is its
 * code: "a" is 0, "0" is 26 and "f1" is 36. Order therefore matters: SdlKeyMap finds "mouse 0" and
 * adds 1 to 4 for the other buttons, so those five entries must stay adjacent.
 */
#include "engine/input/KeyNames.h"

#include <array>
#include <cctype>

namespace hunt {

namespace {

// clang-format off
constexpr std::array kNames = {
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
    "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12", "f13", "f14", "f15",
    "space", "return", "enter", "escape", "backspace", "tab", "delete", "insert",
    "home", "end", "page up", "page down", "up", "down", "left", "right",
    "left shift", "right shift", "left ctrl", "right ctrl", "left alt", "right alt",
    "left cmd", "right cmd", "caps lock", "print screen", "pause",
    "-", "=", "[", "]", "\\", ";", "'", "`", ",", ".", "/",
    "[0]", "[1]", "[2]", "[3]", "[4]", "[5]", "[6]", "[7]", "[8]", "[9]",
    "[.]", "[/]", "[*]", "[-]", "[+]",
    "mouse 0", "mouse 1", "mouse 2", "mouse 3", "mouse 4",
};
// clang-format on

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // Lowers the caller's letters but not the table's, so an entry holding a capital would not be
    // found. The cast keeps tolower() defined for negative chars.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
    return true;
}

}  // namespace

int KeyNames::find(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (sameIgnoringCase(name, kNames[i])) return static_cast<int>(i);
    return -1;
}

std::string_view KeyNames::name(int code) {
    // The -1 that find() gives for an unknown name comes back here as an empty view.
    if (code < 0 || code >= count()) return {};
    return kNames[static_cast<size_t>(code)];
}

int KeyNames::count() {
    return static_cast<int>(kNames.size());
}

}  // namespace hunt
