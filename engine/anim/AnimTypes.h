#pragma once

namespace hunt {

// Makes Animation and Animator known to scene files.
void registerAnimTypes();

}  // namespace hunt
