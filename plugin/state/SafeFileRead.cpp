#include "SafeFileRead.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
    /** Reads to the end of the file, at most maximumStoredFileSize bytes;
        false when there are more (the file grew meanwhile) or reading fails. */
    bool readToEnd (int fd, std::size_t sizeToExpect, juce::MemoryBlock& contents)
    {
        // One byte more than expected, so that a file that grew is noticed.
        contents.setSize (sizeToExpect + 1, false);
        std::size_t used = 0;

        for (;;)
        {
            if (used == contents.getSize())
            {
                if (used > maximumStoredFileSize)
                    return false;

                contents.setSize (juce::jmin (used * 2, maximumStoredFileSize + 1), false);
            }

            const auto got = ::read (fd, static_cast<char*> (contents.getData()) + used, contents.getSize() - used);

            if (got < 0 && errno == EINTR)
                continue;

            if (got < 0)
                return false;

            if (got == 0)
                break;

            used += (std::size_t) got;
        }

        contents.setSize (used);
        return true;
    }
}

bool isRegularFile (const juce::File& file)
{
    struct stat info {};
    return stat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
}

bool readRegularFile (const juce::File& file, juce::MemoryBlock& contents)
{
    contents.reset();

    // Opening a pipe without a writer would wait for one; the type of what
    // was opened is checked before anything is read from it.
    const int fd = open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);

    if (fd < 0)
        return false;

    struct stat info {};
    const bool read = fstat (fd, &info) == 0 && S_ISREG (info.st_mode)
                   && info.st_size >= 0 && (std::size_t) info.st_size <= maximumStoredFileSize
                   && readToEnd (fd, (std::size_t) info.st_size, contents);
    close (fd);

    if (! read)
        contents.reset();

    return read;
}
