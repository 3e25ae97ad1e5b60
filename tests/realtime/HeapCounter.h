#pragma once

#include <cstdint>

/** Counts heap calls made on the threads that ask for it.

    The realtime runner replaces the global allocation and deallocation
    functions (every form of new and delete) and, at link time, routes the C
    allocator (malloc, calloc, realloc, free, posix_memalign, aligned_alloc)
    of everything linked into it, the plug-in, the signal code and the
    framework included, through this counter. A call counts only while the
    calling thread holds an Armed object, so the test thread, the framework's
    threads and the plug-in's background threads never disturb the count.
    Releasing a null pointer touches no allocator and is not counted. */
namespace HeapCounter
{
    /** Arms the count on this thread for its lifetime (nestable). */
    class Armed
    {
    public:
        Armed() noexcept;
        ~Armed() noexcept;

        Armed (const Armed&) = delete;
        Armed& operator= (const Armed&) = delete;
    };

    /** Heap calls counted so far, on all armed threads together. */
    int64_t calls() noexcept;
}
