#pragma once
#include <vector>

#include "engine/input/InputEvent.h"

namespace hunt {

// Something that produces raw input: the window's devices, a script. The input system asks every
// source once a frame, in the input phase, for what happened since the last time.
class InputSource {
public:
    virtual ~InputSource() = default;
    // Appends the events gathered since the last poll, oldest first.
    virtual void poll(std::vector<InputEvent>& out) = 0;
};

}  // namespace hunt
