#pragma once

namespace hunt {

class Console;

// The drawing state of the running scene, for scripts and designers:
//   render settings        fog (on, mode, colour, density), the sky material and ambient light
//   render material NAME   a material's declared fields (colour, textures, cube maps by name)
void addRenderCommands(Console& console);

}  // namespace hunt
