#pragma once

namespace hunt {

class Console;

// Ray queries against the running scene, for scripts and designers checking a level:
//   raycast X Y Z DX DY DZ LEN [MASK]      the nearest hit, as a list of zero or one
//   raycastall X Y Z DX DY DZ LEN [MASK]   every hit, farthest first and nearest last
// Each hit: object path, tag, layer, distance and point. MASK is a layer mask as a signed or
// unsigned 32-bit integer (decimal or 0x hex); without it every layer but 2.
void addPhysicsCommands(Console& console);

}  // namespace hunt
