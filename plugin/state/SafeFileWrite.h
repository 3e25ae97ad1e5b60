#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

/** Replaces the target file's contents with the bytes, or leaves it as it was.

    The bytes go to a hidden file beside the target (".<name>.saving", which
    no preset or settings pattern matches), which is then moved over the
    target. Any failure (the folder is not writable, the disk is full, the
    file-size limit is reached, the move fails) deletes the hidden file and
    returns false; the target, if it existed, is untouched. A short write
    shows neither in the stream's status nor in its flush, so the size
    written is checked as well. The target's folder must exist. */
bool replaceFileContents (const juce::File& target, const void* data, std::size_t numBytes);
