#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"

// Counts heap allocations of this test program while a window is open.
namespace {
std::atomic<bool> g_counting{false};
std::atomic<int> g_allocations{0};
}  // namespace

// The replacements pair malloc with free; g++ cannot see that through operator new.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
    if (g_counting) ++g_allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {
struct CountingListener : hunt::PointerListener {
    int actions = 0;
    void onPointerAction(const hunt::PointerAction&) override { ++actions; }
};
}  // namespace

// A busy steady state (keys going up and down, a dragging finger, the mouse, the wheel, a
// listener) costs no heap allocation per frame once the first frames have sized the buffers.
TEST(InputAllocation, SteadyFramesDoNotAllocate) {
    hunt::InputSystem input;
    CountingListener listener;
    input.addPointerListener(&listener);
    hunt::ScriptedInput& s = input.scripted();
    auto busyFrame = [&](int i) {
        float x = static_cast<float>(i % 100);
        s.key("w", i % 2 == 0);
        s.key("mouse 0", i % 3 == 0);
        s.touch(1, {x, 10}, hunt::TouchPhase::Moved);
        s.moveMouseTo({x, 20});
        s.scroll(1);
        input.update(0.016f);
        (void)input.state().getAxis("Horizontal");
        (void)input.state().getButton("Fire1");
        (void)input.state().getKey("left shift");
        (void)input.state().getTouch(0);
    };
    for (int i = 0; i < 10; ++i) busyFrame(i);
    g_allocations = 0;
    g_counting = true;
    for (int i = 10; i < 200; ++i) busyFrame(i);
    g_counting = false;
    EXPECT_EQ(g_allocations.load(), 0);
    EXPECT_GT(listener.actions, 190);
}
