#pragma once
// Replaces the global operator new of the binary that includes this header, so that a test or benchmark can
// show that a stretch of code allocates nothing. Include it in exactly one source file of a binary: the
// replacement operators are definitions.

#include <atomic>
#include <cstdlib>
#include <new>

namespace counting_new {
/// Every operator new call of the binary so far.
inline std::atomic<long> allocations{0};
}  // namespace counting_new

// GCC sees through the replaced operators below and takes malloc/free for a mismatch with new/delete.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    counting_new::allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
// The non-throwing forms too (std::stable_sort's buffer), so that every allocation pairs with the free below.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    counting_new::allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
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
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
