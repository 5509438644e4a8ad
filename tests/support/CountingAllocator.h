#pragma once
// Replaces the global allocation functions of the one program that includes this header, so a
// test or benchmark can count heap allocations over a stretch of frames. Include it in exactly one
// source file of the program. Only the main thread's allocations are counted (the frames run
// there); the sound's clip preparer makes clips on a thread of its own meanwhile.
//
// To find what allocates, set HUNT_ALLOCATION_STACKS=1: between startStackRecording() and
// printRecordedStacks() every counted allocation's call stack is kept (the same stack once, with
// how often it came) and then printed to standard error as addresses with their functions'
// names where the program exports them (`addr2line -Cfipe PROGRAM ADDRESS...` gives the lines).
#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <thread>

namespace hunt::test {
inline std::atomic<long> g_allocations{0};
inline std::atomic<long long> g_allocatedBytes{0};
// The thread that runs the static initialisers (allocations before this is set are not counted).
inline const std::thread::id g_countedThread = std::this_thread::get_id();
inline long allocationCount() { return g_allocations.load(std::memory_order_relaxed); }
inline long long allocatedBytes() { return g_allocatedBytes.load(std::memory_order_relaxed); }

// The stacks kept while recording, in room of their own (recording allocates nothing).
struct AllocationStack {
    static constexpr int kDepth = 32;
    void* frames[kDepth];
    int depth = 0;
    long count = 0;
    long long bytes = 0;
};
inline AllocationStack g_stacks[128];
inline int g_stackCount = 0;
inline long g_stacksMissed = 0;  // distinct stacks past the room
inline bool g_recording = false;

inline void recordStack(std::size_t n) {
    static thread_local bool inside = false;  // backtrace may allocate the first time
    if (inside) return;
    inside = true;
    void* frames[AllocationStack::kDepth];
    const int depth = backtrace(frames, AllocationStack::kDepth);
    AllocationStack* found = nullptr;
    for (int i = 0; i < g_stackCount && !found; ++i)
        if (g_stacks[i].depth == depth && std::memcmp(g_stacks[i].frames, frames, sizeof(void*) * size_t(depth)) == 0)
            found = &g_stacks[i];
    if (!found && g_stackCount < int(std::size(g_stacks))) {
        found = &g_stacks[g_stackCount++];
        std::memcpy(found->frames, frames, sizeof(void*) * size_t(depth));
        found->depth = depth;
    }
    if (found) {
        ++found->count;
        found->bytes += static_cast<long long>(n);
    } else {
        ++g_stacksMissed;
    }
    inside = false;
}

inline void startStackRecording() {
    const char* on = std::getenv("HUNT_ALLOCATION_STACKS");
    g_recording = on && *on && std::strcmp(on, "0") != 0;
    g_stackCount = 0;
    g_stacksMissed = 0;
}

inline void printRecordedStacks() {
    if (!g_recording) return;
    g_recording = false;
    char line[160];
    for (int i = 0; i < g_stackCount; ++i) {
        const AllocationStack& s = g_stacks[i];
        const int len = std::snprintf(line, sizeof line, "allocation stack %d: %ld allocations, %lld bytes\n", i + 1,
                                      s.count, s.bytes);
        if (len > 0 && write(STDERR_FILENO, line, size_t(len)) < 0) return;
        backtrace_symbols_fd(s.frames, s.depth, STDERR_FILENO);
    }
    if (g_stacksMissed > 0) {
        const int len = std::snprintf(line, sizeof line, "and %ld allocations of further stacks\n", g_stacksMissed);
        if (len > 0 && write(STDERR_FILENO, line, size_t(len)) < 0) return;
    }
}

inline void countAllocation(std::size_t n) {
    if (std::this_thread::get_id() != g_countedThread) return;
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    g_allocatedBytes.fetch_add(static_cast<long long>(n), std::memory_order_relaxed);
    if (g_recording) recordStack(n);
}
}  // namespace hunt::test

// The replacements pair malloc with free; the compiler cannot see that through operator new.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
    hunt::test::countAllocation(n);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
// The standard library's temporary buffers (stable sorts and partitions) ask through the nothrow
// forms: they must come from the same malloc, or their delete frees memory it did not allocate.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    hunt::test::countAllocation(n);
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
