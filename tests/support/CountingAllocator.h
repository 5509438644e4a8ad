#pragma once
// Replaces the global allocation functions of the one program that includes this header, so a
// test or benchmark can count heap allocations over a stretch of frames. Include it in exactly one
// source file of the program.
#include <atomic>
#include <cstdlib>
#include <new>

namespace hunt::test {
inline std::atomic<long> g_allocations{0};
inline std::atomic<long long> g_allocatedBytes{0};
inline long allocationCount() { return g_allocations.load(std::memory_order_relaxed); }
inline long long allocatedBytes() { return g_allocatedBytes.load(std::memory_order_relaxed); }
}  // namespace hunt::test

// The replacements pair malloc with free; the compiler cannot see that through operator new.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
    hunt::test::g_allocations.fetch_add(1, std::memory_order_relaxed);
    hunt::test::g_allocatedBytes.fetch_add(static_cast<long long>(n), std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
// The standard library's temporary buffers (stable sorts and partitions) ask through the nothrow
// forms: they must come from the same malloc, or their delete frees memory it did not allocate.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    hunt::test::g_allocations.fetch_add(1, std::memory_order_relaxed);
    hunt::test::g_allocatedBytes.fetch_add(static_cast<long long>(n), std::memory_order_relaxed);
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
