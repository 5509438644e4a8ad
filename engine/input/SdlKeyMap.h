#pragma once

namespace hunt {

// SDL scancodes (keys by their place on the keyboard, named as on a US layout) to the kit's key
// codes (KeyNames). Kept apart from the source so the table reads on its own.
class SdlKeyMap {
public:
    // The kit's code for an SDL_Scancode, or -1 for a key the kit does not know.
    static int keyCode(int scancode);
    // The kit's "mouse N" code for an SDL mouse button (SDL_BUTTON_LEFT..SDL_BUTTON_X2), or -1.
    static int mouseButtonCode(int sdlButton);
};

}  // namespace hunt
