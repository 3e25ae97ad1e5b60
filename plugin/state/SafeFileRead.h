#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

/** The largest preset or settings file that is read: 64 MB. Far above any
    real one (a state is a few kilobytes); a bigger file is refused as
    damaged instead of being read into memory. */
constexpr std::size_t maximumStoredFileSize = 64 * 1024 * 1024;

/** True when the file, after following links, is a regular file: not a
    folder, pipe, device or socket, and not a link that leads nowhere. Only
    such files are read as presets or settings. */
bool isRegularFile (const juce::File& file);

/** Reads a whole regular file (following links) into memory. False, with
    the block left empty, when it is anything else (a pipe or device is
    refused without waiting on it or reading from it), cannot be opened or
    read, or holds more than maximumStoredFileSize bytes.

    The bytes are a copy: a file that another program changes or cuts short
    meanwhile gives a shorter or mixed copy, which the caller's checks then
    refuse, but never pulls memory away from under the caller. */
bool readRegularFile (const juce::File& file, juce::MemoryBlock& contents);
