#pragma once

// Things that may lie where a preset or the settings file is expected: what
// a hostile or broken folder can hold. Each maker puts one at the given path
// (the folder above must exist) and reports whether it could.

#include <juce_core/juce_core.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace SpecialFiles
{
    /** The largest file that is read: 64 MB. */
    constexpr juce::int64 sizeLimit = 64 * 1024 * 1024;

    /** The bytes, followed by zeros up to the given size, stored sparsely
        (a few kilobytes on disk). */
    inline bool makePadded (const juce::File& f, const juce::MemoryBlock& head, juce::int64 size)
    {
        return f.replaceWithData (head.getData(), head.getSize())
            && truncate (f.getFullPathName().toRawUTF8(), (off_t) size) == 0;
    }

    inline bool makePipe (const juce::File& f)
    {
        return mkfifo (f.getFullPathName().toRawUTF8(), 0644) == 0;
    }

    inline bool makeLink (const juce::File& f, const juce::File& target)
    {
        return symlink (target.getFullPathName().toRawUTF8(), f.getFullPathName().toRawUTF8()) == 0;
    }

    /** True when the path itself (not what a link there points to) is a regular file. */
    inline bool isPlainRegularFile (const juce::File& f)
    {
        struct stat info {};
        return lstat (f.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
    }

    /** The file's bytes through one opening of it, so that a file replaced
        meanwhile gives the old or the new version whole (the framework's
        loadFileAsData looks at the path twice and fails then). Empty when
        there is no file. */
    inline juce::MemoryBlock readOnce (const juce::File& f)
    {
        std::ifstream in (f.getFullPathName().toStdString(), std::ios::binary);
        const std::string bytes { std::istreambuf_iterator<char> (in), std::istreambuf_iterator<char>() };
        return { bytes.data(), bytes.size() };
    }

    struct Kind
    {
        const char* what;
        /** Makes it at the path; content is what a good file there would hold. */
        std::function<bool (const juce::File& at, const juce::MemoryBlock& content)> make;
    };

    /** Things that must be refused, without blocking, without reading
        without end and without crashing: no regular file, or one too large
        although what it begins with is good. */
    inline std::vector<Kind> refused()
    {
        return {
            { "a named pipe",                [] (const juce::File& f, const juce::MemoryBlock&) { return makePipe (f); } },
            { "a link to /dev/zero",         [] (const juce::File& f, const juce::MemoryBlock&) { return makeLink (f, juce::File ("/dev/zero")); } },
            { "good content padded to 65 MB", [] (const juce::File& f, const juce::MemoryBlock& content)
                                              { return makePadded (f, content, sizeLimit + 1024 * 1024); } },
        };
    }
}
