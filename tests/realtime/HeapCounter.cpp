/*
 * Counts heap calls made while a HeapCounter::Armed is alive on the calling thread. The linker
 * routes the C allocation functions through the __wrap_ functions. The replaced global new and
 * delete go straight to the real allocator, so each C++ allocation is counted once, not again in
 * malloc. Arming is a per-thread depth, so allocations on other threads are not counted and nested
 * Armed scopes work. The total is one process-wide atomic that calls() reads; callers take a
 * reading before an armed section and subtract it from one taken after.
 */
#include "HeapCounter.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <new>

// The C allocator, routed here by the linker (--wrap): __real_x is the
// allocator's own x (the sanitizer's, in a sanitizer build).
extern "C"
{
    void* __real_malloc (std::size_t);
    void* __real_calloc (std::size_t, std::size_t);
    void* __real_realloc (void*, std::size_t);
    void __real_free (void*);
    int __real_posix_memalign (void**, std::size_t, std::size_t);
    void* __real_aligned_alloc (std::size_t, std::size_t);
}

namespace
{
    // Plain zero-initialised thread-local storage: reading it never allocates.
    thread_local int armedDepth = 0;
    // Atomic because armed sections on several threads may add to it at the same time.
    std::atomic<int64_t> counted { 0 };

    inline void note() noexcept
    {
        // Calls on unarmed threads, or outside any armed scope, add nothing.
        if (armedDepth > 0)
            counted.fetch_add (1, std::memory_order_relaxed);
    }

    // Freeing null releases nothing, so it is not counted as a heap call.
    inline void noteRelease (const void* pointer) noexcept
    {
        if (pointer != nullptr)
            note();
    }

    void* allocate (std::size_t size)
    {
        note();

        // Calling __real_malloc rather than malloc keeps __wrap_malloc from counting this
        // allocation a second time. Size 0 asks for one byte, so new of zero bytes still returns a
        // distinct non-null pointer.
        if (auto* p = __real_malloc (size == 0 ? 1 : size))
            return p;

        // A throwing operator new may not return null, so a failed allocation becomes bad_alloc,
        // which the nothrow forms turn back into nullptr.
        throw std::bad_alloc();
    }

    void* allocateAligned (std::size_t size, std::align_val_t alignment)
    {
        note();
        void* p = nullptr;
        // posix_memalign wants at least the alignment of a pointer.
        const auto a = std::max (sizeof (void*), static_cast<std::size_t> (alignment));

        // posix_memalign returns zero on success; any error code becomes bad_alloc.
        if (__real_posix_memalign (&p, a, size == 0 ? 1 : size) == 0)
            return p;

        throw std::bad_alloc();
    }

    void release (void* pointer) noexcept
    {
        noteRelease (pointer);
        // __real_free rather than free, so __wrap_free does not count the same release again.
        __real_free (pointer);
    }
}

namespace HeapCounter
{
    // A depth rather than a flag, so nested Armed scopes keep counting until the outermost one
    // ends.
    Armed::Armed() noexcept     { ++armedDepth; }
    Armed::~Armed() noexcept    { --armedDepth; }

    // A running total over all threads; only the difference between two readings means anything.
    int64_t calls() noexcept    { return counted.load(); }
}

extern "C"
{
    // Each wrapper notes one call and forwards it, so realloc counts once whether it grows, moves
    // or frees the block.
    void* __wrap_malloc (std::size_t size)                      { note(); return __real_malloc (size); }
    void* __wrap_calloc (std::size_t n, std::size_t size)       { note(); return __real_calloc (n, size); }
    void* __wrap_realloc (void* p, std::size_t size)            { note(); return __real_realloc (p, size); }
    // free (nullptr) goes uncounted, matching delete of null.
    void __wrap_free (void* p)                                  { noteRelease (p); __real_free (p); }
    void* __wrap_aligned_alloc (std::size_t a, std::size_t n)   { note(); return __real_aligned_alloc (a, n); }

    int __wrap_posix_memalign (void** p, std::size_t a, std::size_t n)
    {
        note();
        return __real_posix_memalign (p, a, n);
    }
}

// Replacing the global operators routes every C++ allocation through allocate, where it is
// counted.
void* operator new (std::size_t size)                                               { return allocate (size); }
void* operator new[] (std::size_t size)                                             { return allocate (size); }
void* operator new (std::size_t size, std::align_val_t a)                           { return allocateAligned (size, a); }
void* operator new[] (std::size_t size, std::align_val_t a)                         { return allocateAligned (size, a); }

void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    // The nothrow forms reuse the throwing path and turn its bad_alloc into nullptr.
    try { return allocate (size); } catch (...) { return nullptr; }
}

void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return allocate (size); } catch (...) { return nullptr; }
}

void* operator new (std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    try { return allocateAligned (size, a); } catch (...) { return nullptr; }
}

void* operator new[] (std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    try { return allocateAligned (size, a); } catch (...) { return nullptr; }
}

// Every delete form, sized, aligned or nothrow, ends in release, because memory from both malloc
// and posix_memalign is returned with free.
void operator delete (void* p) noexcept                                             { release (p); }
void operator delete[] (void* p) noexcept                                           { release (p); }
void operator delete (void* p, std::size_t) noexcept                                { release (p); }
void operator delete[] (void* p, std::size_t) noexcept                              { release (p); }
void operator delete (void* p, std::align_val_t) noexcept                           { release (p); }
void operator delete[] (void* p, std::align_val_t) noexcept                         { release (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept              { release (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept            { release (p); }
void operator delete (void* p, const std::nothrow_t&) noexcept                      { release (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept                    { release (p); }
void operator delete (void* p, std::align_val_t, const std::nothrow_t&) noexcept    { release (p); }
void operator delete[] (void* p, std::align_val_t, const std::nothrow_t&) noexcept  { release (p); }
