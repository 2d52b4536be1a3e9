/*
 * Replaces the global operator new and delete so that one atomic counter rises with each
 * allocation request. The ordinary and nothrow forms of new end in counted, the ones that take an
 * alignment in countedAligned, and every delete ends in release. The throwing array forms forward
 * to the single-object form instead of counting themselves, so a request is counted once.
 */
#include "support/AllocationCounter.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long> calls{0};

void* counted(std::size_t size) {
    // Relaxed order is enough: the increment is atomic in itself and no other data is published
    // through the counter. A request that then fails has been counted too.
    calls.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which operator new would take for a lack of memory, so an empty
    // request asks for one byte.
    return std::malloc(size == 0 ? 1 : size);
}

void* countedAligned(std::size_t size, std::align_val_t alignment) {
    calls.fetch_add(1, std::memory_order_relaxed);
    auto align = static_cast<std::size_t>(alignment);
    // Rounds the size up to a multiple of the alignment, as C11 asked of aligned_alloc: 40 bytes
    // at alignment 32 become (40 + 31) / 32 * 32 = 64.
    return std::aligned_alloc(align, (size + align - 1) / align * align);
}

// Out of line, so the compiler cannot pair a replaced operator new with free() and warn.
[[gnu::noinline]] void release(void* memory) {
    // free takes blocks from both malloc and aligned_alloc, and ignores null, so no delete form
    // needs to know which one made the block.
    std::free(memory);
}

} // namespace

long allocation_counter::newCalls() {
    return calls.load(std::memory_order_relaxed);
}

void* operator new(std::size_t size) {
    if (void* memory = counted(size)) {
        return memory;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    // Null goes back to the caller here, as a noexcept function cannot throw bad_alloc.
    return counted(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return counted(size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    if (void* memory = countedAligned(size, alignment)) {
        return memory;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return operator new(size, alignment);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return countedAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return countedAligned(size, alignment);
}
void operator delete(void* memory) noexcept {
    release(memory);
}
void operator delete[](void* memory) noexcept {
    release(memory);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept {
    release(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept {
    release(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    release(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    release(memory);
}
void operator delete(void* memory, std::align_val_t) noexcept {
    release(memory);
}
void operator delete[](void* memory, std::align_val_t) noexcept {
    release(memory);
}
void operator delete(void* memory, std::align_val_t, const std::nothrow_t&) noexcept {
    release(memory);
}
void operator delete[](void* memory, std::align_val_t, const std::nothrow_t&) noexcept {
    release(memory);
}
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept {
    release(memory);
}
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept {
    release(memory);
}
