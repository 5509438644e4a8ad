#pragma once
// Replaces the global allocation functions of the one program that includes this header, so a
// test or benchmark can count heap allocations over a stretch of frames. Include it in exactly one
// source file of the program. Only the main thread's allocations are counted (the frames run
// there); the sound's clip preparer makes clips on a thread of its own meanwhile.
#include <atomic>
#include <cstdlib>
#include <new>
#include <thread>

namespace hunt::test {
inline std::atomic<long> g_allocations{0};
inline std::atomic<long long> g_allocatedBytes{0};
// The thread that runs the static initialisers (allocations before this is set are not counted).
inline const std::thread::id g_countedThread = std::this_thread::get_id();
inline long allocationCount() { return g_allocations.load(std::memory_order_relaxed); }
inline long long allocatedBytes() { return g_allocatedBytes.load(std::memory_order_relaxed); }
inline void countAllocation(std::size_t n) {
    if (std::this_thread::get_id() != g_countedThread) return;
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    g_allocatedBytes.fetch_add(static_cast<long long>(n), std::memory_order_relaxed);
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
