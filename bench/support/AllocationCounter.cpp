/*
 * Replaces the global operator new and delete with versions over malloc and free that bump one
 * atomic counter per request, from any thread. The count never goes down, so callers subtract two
 * readings of Allocations().
 */
#include "bench/support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<int64_t> allocations{0};
}

#if defined(__GNUC__) && !defined(__clang__)
// g++ takes the replaced operators' free() for a mismatch with operator new.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size) {
    ++allocations;
    // malloc(0) may return null, which would look like a failure here, so one byte is requested
    // instead.
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++allocations;
    return std::malloc(size == 0 ? 1 : size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace benchsupport {

int64_t Allocations() {
    return allocations.load();
}

} // namespace benchsupport
