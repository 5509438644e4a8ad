#pragma once

namespace hunt {

class Console;

// Feeds the running engine's InputSystem through its scripted source. What is fed takes effect
// in the next frame's input phase. Positions are screen pixels from the top-left corner, y down,
// as the interface counts them.
//   input key K down|up            a key by name ("w", "left ctrl", "f11"; quote names with spaces)
//   input button NAME down|up      "Jump", "Fire1", "Fire2"
//   input axis NAME VALUE          holds an axis ("Mouse X", "Horizontal", ...); 0 lets it go
//   input touch ID X Y PHASE       finger ID (0..99); began, moved, stationary, ended, canceled
//   input mouse X Y                moves the mouse there
//   input scroll N                 wheel notches
//   input focus on|off             the window gains or loses the focus
//   input state                    this frame's axes, buttons, held keys, touches (each with
//                                  "taken": the interface has it) and pointer
//   press OBJ                      a pointer press and release at the centre of the object's
//                                  screen rectangle (its RectTransform, after a fresh layout)
void addInputCommands(Console& console);

}  // namespace hunt
