#pragma once

namespace hunt {

struct RenderFrame;
class UiSystem;

// Fills the interface part of a frame (canvas size and the list of quads and texts) from what the
// interface shows this frame: its canvases' items, then the immediate-mode labels over them.
void fillInterface(const UiSystem& ui, RenderFrame& frame);

}  // namespace hunt
