#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <functional>

/** What a write does when the target's folder refuses a new file. */
enum class WhenFolderRefuses
{
    fail,           // report failure; the target is untouched
    writeInPlace    // overwrite the target itself, if it is a writable regular file
};

/** Replaces the target file's contents with the bytes, or leaves it as it was.

    The bytes go to a new hidden file beside the target, ".<name>.<random>.saving"
    (which no preset or settings pattern matches; the target's name in it is
    shortened when the whole would be too long for the folder). It is created
    exclusively and without following links, so nothing planted at that name
    is written through, and two processes saving at once never share one.
    It is written, flushed to the disk and renamed over the target, which is
    thereby replaced whole: readers and other savers see the old file or the
    new one, never a part of either. Any failure removes the hidden file and
    returns false; the target, if it existed, is untouched. Nothing is ever
    copied.

    With writeInPlace, a folder that refuses new files (no permission) makes
    the target itself be overwritten and cut to the new length, when it is a
    regular file (not a link) that may be written: a failure then can leave
    it damaged, but nothing else could save there.

    The target's folder must exist. */
bool replaceFileContents (const juce::File& target, const void* data, std::size_t numBytes,
                          WhenFolderRefuses whenRefused = WhenFolderRefuses::fail);

/** The same, with the random part of each temporary name taken from the
    given function (tests plant files at the names it gives). */
bool replaceFileContents (const juce::File& target, const void* data, std::size_t numBytes,
                          WhenFolderRefuses whenRefused, const std::function<juce::String()>& randomNamePart);
