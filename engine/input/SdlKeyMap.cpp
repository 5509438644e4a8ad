/*
 * Translates SDL scancodes and mouse buttons into KeyNames codes, with -1 for anything the kit has
 * no name for. Scancodes go through a table built once, on first use, by looking each key up by
 * name, so this code holds no key numbers of its own and follows the name table if it is
 * reordered.
 */
#include "engine/input/SdlKeyMap.h"

#include <SDL.h>

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "engine/input/KeyNames.h"

namespace hunt {

namespace {

// clang-format off
constexpr std::pair<SDL_Scancode, std::string_view> kNamed[] = {
    {SDL_SCANCODE_SPACE, "space"}, {SDL_SCANCODE_RETURN, "return"}, {SDL_SCANCODE_KP_ENTER, "enter"},
    {SDL_SCANCODE_ESCAPE, "escape"}, {SDL_SCANCODE_BACKSPACE, "backspace"}, {SDL_SCANCODE_TAB, "tab"},
    {SDL_SCANCODE_DELETE, "delete"}, {SDL_SCANCODE_INSERT, "insert"}, {SDL_SCANCODE_HOME, "home"},
    {SDL_SCANCODE_END, "end"}, {SDL_SCANCODE_PAGEUP, "page up"}, {SDL_SCANCODE_PAGEDOWN, "page down"},
    {SDL_SCANCODE_UP, "up"}, {SDL_SCANCODE_DOWN, "down"}, {SDL_SCANCODE_LEFT, "left"},
    {SDL_SCANCODE_RIGHT, "right"},
    {SDL_SCANCODE_LSHIFT, "left shift"}, {SDL_SCANCODE_RSHIFT, "right shift"},
    {SDL_SCANCODE_LCTRL, "left ctrl"}, {SDL_SCANCODE_RCTRL, "right ctrl"},
    {SDL_SCANCODE_LALT, "left alt"}, {SDL_SCANCODE_RALT, "right alt"},
    {SDL_SCANCODE_LGUI, "left cmd"}, {SDL_SCANCODE_RGUI, "right cmd"},
    {SDL_SCANCODE_CAPSLOCK, "caps lock"}, {SDL_SCANCODE_PRINTSCREEN, "print screen"},
    {SDL_SCANCODE_PAUSE, "pause"},
    {SDL_SCANCODE_MINUS, "-"}, {SDL_SCANCODE_EQUALS, "="}, {SDL_SCANCODE_LEFTBRACKET, "["},
    {SDL_SCANCODE_RIGHTBRACKET, "]"}, {SDL_SCANCODE_BACKSLASH, "\\"}, {SDL_SCANCODE_SEMICOLON, ";"},
    {SDL_SCANCODE_APOSTROPHE, "'"}, {SDL_SCANCODE_GRAVE, "`"}, {SDL_SCANCODE_COMMA, ","},
    {SDL_SCANCODE_PERIOD, "."}, {SDL_SCANCODE_SLASH, "/"},
    {SDL_SCANCODE_KP_PERIOD, "[.]"}, {SDL_SCANCODE_KP_DIVIDE, "[/]"},
    {SDL_SCANCODE_KP_MULTIPLY, "[*]"}, {SDL_SCANCODE_KP_MINUS, "[-]"}, {SDL_SCANCODE_KP_PLUS, "[+]"},
};
// clang-format on

std::array<int, SDL_NUM_SCANCODES> buildTable() {
    std::array<int, SDL_NUM_SCANCODES> t;
    // Scancodes not filled in below must read as unknown; a zero would turn them into "a".
    t.fill(-1);
    // SDL numbers the letters consecutively, so i = 2 fills SDL_SCANCODE_C with the code of "c".
    for (int i = 0; i < 26; ++i)
        t[SDL_SCANCODE_A + i] = KeyNames::find(std::string(1, char('a' + i)));
    // SDL orders the number row 1..9, 0.
    for (int i = 0; i < 9; ++i)
        t[SDL_SCANCODE_1 + i] = KeyNames::find(std::string(1, char('1' + i)));
    t[SDL_SCANCODE_0] = KeyNames::find("0");
    // The keypad also runs 1 to 9 and then 0; i = 4 gives "[5]", apart from the number row's "5".
    for (int i = 0; i < 9; ++i)
        t[SDL_SCANCODE_KP_1 + i] = KeyNames::find("[" + std::string(1, char('1' + i)) + "]");
    t[SDL_SCANCODE_KP_0] = KeyNames::find("[0]");
    for (int i = 0; i < 12; ++i)
        t[SDL_SCANCODE_F1 + i] = KeyNames::find("f" + std::to_string(i + 1));
    // F13 does not follow F12 in SDL's numbering, so these need a loop of their own: i = 2 gives
    // "f15", the last function key in the name table.
    for (int i = 0; i < 3; ++i)
        t[SDL_SCANCODE_F13 + i] = KeyNames::find("f" + std::to_string(i + 13));
    // A name spelled differently from the KeyNames table stores -1 here, and that key is silently
    // ignored.
    for (const auto& [code, name] : kNamed) t[code] = KeyNames::find(name);
    return t;
}

}  // namespace

int SdlKeyMap::keyCode(int scancode) {
    static const std::array<int, SDL_NUM_SCANCODES> table = buildTable();
    // The table has exactly SDL_NUM_SCANCODES entries, so this check keeps the index inside it.
    if (scancode < 0 || scancode >= SDL_NUM_SCANCODES) return -1;
    return table[static_cast<size_t>(scancode)];
}

int SdlKeyMap::mouseButtonCode(int sdlButton) {
    // The additions below rely on "mouse 0" to "mouse 4" having consecutive codes. SDL counts the
    // middle button before the right one, the kit the other way round, so each button is mapped by
    // name and not by arithmetic on sdlButton.
    static const int mouse0 = KeyNames::find("mouse 0");
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return mouse0;
        case SDL_BUTTON_RIGHT:
            return mouse0 + 1;
        case SDL_BUTTON_MIDDLE:
            return mouse0 + 2;
        case SDL_BUTTON_X1:
            return mouse0 + 3;
        case SDL_BUTTON_X2:
            return mouse0 + 4;
        default:
            return -1;
    }
}

}  // namespace hunt
