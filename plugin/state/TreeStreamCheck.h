#pragma once

#include <cstddef>

/** True when the bytes hold one complete value tree in the framework's binary
    stream format (juce::ValueTree::writeToStream), nested at most maxDepth
    levels (children and arrays together).

    The framework's reader trusts the counts it finds: a damaged file can make
    it reserve gigabytes, loop for billions of steps or recurse until the
    stack runs out. This walks the same format without allocating, checks
    every count and length against the bytes that are left, and so lets only
    streams through that the reader handles in time and memory proportional
    to their size. Trailing bytes after the tree are allowed, as the reader
    ignores them. */
bool isReadableValueTreeStream (const void* data, std::size_t numBytes, int maxDepth = 64);
