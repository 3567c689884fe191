#include "bench/support/AllocationCounter.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define STONEQUAY_SANITIZED_BUILD 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || defined(STONEQUAY_SANITIZED_BUILD)
#error "The allocation counter replaces malloc, as a sanitizer does: build the benchmarks without one."
#endif

// Every allocation goes through the C allocator, replaced here so the count covers malloc and its
// kin (C libraries, std::aligned_alloc) as well as every operator new, aligned ones included. The
// replacements hand the work to glibc's own allocator.
extern "C" {
void* __libc_malloc(std::size_t size) noexcept;
void* __libc_calloc(std::size_t count, std::size_t size) noexcept;
void* __libc_realloc(void* p, std::size_t size) noexcept;
void* __libc_memalign(std::size_t alignment, std::size_t size) noexcept;
void __libc_free(void* p) noexcept;
}

namespace {
std::atomic<int64_t> allocations{0};

void Count() {
    allocations.fetch_add(1, std::memory_order_relaxed);
}

void* Aligned(std::size_t alignment, std::size_t size) {
    Count();
    return __libc_memalign(alignment, size == 0 ? 1 : size);
}
} // namespace

extern "C" {
void* malloc(std::size_t size) noexcept {
    Count();
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) noexcept {
    Count();
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) noexcept {
    if (p == nullptr || size != 0) {
        Count();
    }
    return __libc_realloc(p, size);
}
void free(void* p) noexcept {
    __libc_free(p);
}
void* memalign(std::size_t alignment, std::size_t size) noexcept {
    Count();
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
    Count();
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) noexcept {
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) {
        return 22; // EINVAL
    }
    Count();
    void* p = __libc_memalign(alignment, size);
    if (p == nullptr) {
        return 12; // ENOMEM
    }
    *out = p;
    return 0;
}
}

#if defined(__GNUC__) && !defined(__clang__)
// g++ takes the replaced operators' free() for a mismatch with operator new.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

// operator new counts through malloc above; aligned new through memalign.
void* operator new(std::size_t size) {
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    if (void* p = Aligned(static_cast<std::size_t>(alignment), size)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return Aligned(static_cast<std::size_t>(alignment), size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

namespace benchsupport {

int64_t Allocations() {
    return allocations.load();
}

} // namespace benchsupport
