#pragma once
#include "engine/input/Touch.h"
#include "engine/input/VirtualControls.h"
#include "engine/math/Vector2.h"

namespace hunt {

// One raw happening, as an input source reports it. Positions are screen pixels from the
// top-left corner, y down; a movement's delta is in the same directions.
struct InputEvent {
    enum class Type {
        Key,     // code: key code; down
        Button,  // code: VirtualButton, held by the source itself (a script, an on-screen control)
        Axis,    // code: VirtualAxis; value held until set again, 0 hands it back to the devices
        MouseMotion,  // position: where the pointer is now; delta: how far it moved
        Wheel,        // value: notches, positive away from the player
        Touch,        // code: finger id; position; phase
        Pointer,      // a bare pointer press (down) or release at position, for the interface only
        Focus,        // down: the window has the focus
    };

    Type type = Type::Key;
    int code = 0;
    bool down = false;
    float value = 0;
    Vector2 position;
    Vector2 delta;
    TouchPhase phase = TouchPhase::Began;

    static InputEvent key(int keyCode, bool down) { return make(Type::Key, keyCode, down); }
    static InputEvent button(VirtualButton b, bool down) {
        return make(Type::Button, static_cast<int>(b), down);
    }
    static InputEvent axis(VirtualAxis a, float value) {
        InputEvent e = make(Type::Axis, static_cast<int>(a));
        e.value = value;
        return e;
    }
    static InputEvent mouseMotion(Vector2 position, Vector2 delta) {
        InputEvent e = make(Type::MouseMotion);
        e.position = position;
        e.delta = delta;
        return e;
    }
    static InputEvent wheel(float notches) {
        InputEvent e = make(Type::Wheel);
        e.value = notches;
        return e;
    }
    static InputEvent touch(int fingerId, Vector2 position, TouchPhase phase) {
        InputEvent e = make(Type::Touch, fingerId);
        e.position = position;
        e.phase = phase;
        return e;
    }
    static InputEvent pointer(Vector2 position, bool down) {
        InputEvent e = make(Type::Pointer, 0, down);
        e.position = position;
        return e;
    }
    static InputEvent focus(bool focused) { return make(Type::Focus, 0, focused); }

private:
    static InputEvent make(Type type, int code = 0, bool down = false) {
        InputEvent e;
        e.type = type;
        e.code = code;
        e.down = down;
        return e;
    }
};

}  // namespace hunt
