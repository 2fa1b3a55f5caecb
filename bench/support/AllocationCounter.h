#pragma once
// Counting replacements of the global allocation functions, for the benchmarks that report heap
// allocations per frame. Include from exactly one source file of a benchmark program.

#include <atomic>
#include <cstdlib>
#include <new>

namespace BenchSupport {
inline std::atomic<long long> g_allocations{0};
// Heap allocations made by the whole program so far.
inline long long Allocations() {
    return g_allocations.load(std::memory_order_relaxed);
}
} // namespace BenchSupport

// GCC cannot see that malloc pairs with free here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    BenchSupport::g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    return operator new(n);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop
