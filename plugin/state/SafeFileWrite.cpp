#include "SafeFileWrite.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
    // Names taken by something else (another saver's file, a planted link)
    // are skipped; this many clashes in a row mean something is wrong.
    constexpr int maximumAttempts = 100;

    juce::String unpredictableNamePart()
    {
        static constexpr char alphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
        unsigned char bytes[12] {};

        if (getentropy (bytes, sizeof (bytes)) != 0)
        {
            // Without the system's source the names are merely unlikely to
            // clash; the exclusive creation still refuses any taken name.
            juce::Random random;

            for (auto& b : bytes)
                b = (unsigned char) random.nextInt (256);
        }

        juce::String part;

        for (auto b : bytes)
            part << alphabet[b % (sizeof (alphabet) - 1)];

        return part;
    }

    /** ".<target name>.<random>.saving", with as much of the target's name as
        fits into the longest name a folder entry may have. */
    std::string temporaryNameFor (const juce::String& targetName, const juce::String& randomPart)
    {
        const auto suffix = "." + randomPart + ".saving";
        auto kept = targetName;

        while (kept.isNotEmpty() && ("." + kept + suffix).getNumBytesAsUTF8() > NAME_MAX)
            kept = kept.dropLastCharacters (1);

        return ("." + kept + suffix).toStdString();
    }

    bool writeAll (int fd, const void* data, std::size_t numBytes)
    {
        const auto* next = static_cast<const char*> (data);

        while (numBytes > 0)
        {
            const auto written = ::write (fd, next, numBytes);

            if (written < 0 && errno == EINTR)
                continue;

            if (written <= 0)
                return false;

            next += written;
            numBytes -= (std::size_t) written;
        }

        return true;
    }

    /** Flushes the file to the disk and closes it; false when either fails. */
    bool syncAndClose (int fd)
    {
        const bool synced = fsync (fd) == 0;
        return close (fd) == 0 && synced;
    }

    bool overwriteInPlace (const std::string& path, const void* data, std::size_t numBytes)
    {
        // Not through a link, and never blocking on a pipe that has no reader.
        const int fd = open (path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);

        if (fd < 0)
            return false;

        struct stat info {};
        const bool written = fstat (fd, &info) == 0 && S_ISREG (info.st_mode)
                          && writeAll (fd, data, numBytes)
                          && ftruncate (fd, (off_t) numBytes) == 0;

        return syncAndClose (fd) && written;
    }
}

bool replaceFileContents (const juce::File& target, const void* data, std::size_t numBytes,
                          WhenFolderRefuses whenRefused)
{
    return replaceFileContents (target, data, numBytes, whenRefused, unpredictableNamePart);
}

bool replaceFileContents (const juce::File& target, const void* data, std::size_t numBytes,
                          WhenFolderRefuses whenRefused, const std::function<juce::String()>& randomNamePart)
{
    if (target == juce::File() || target.isDirectory() || (data == nullptr && numBytes > 0))
        return false;

    const auto targetPath = target.getFullPathName().toStdString();
    const auto folderPath = target.getParentDirectory().getFullPathName().toStdString();

    for (int attempt = 0; attempt < maximumAttempts; ++attempt)
    {
        const auto temporaryPath = folderPath + "/" + temporaryNameFor (target.getFileName(), randomNamePart());
        const int fd = open (temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);

        if (fd < 0)
        {
            if (errno == EEXIST)
                continue;

            if ((errno == EACCES || errno == EPERM) && whenRefused == WhenFolderRefuses::writeInPlace)
                return overwriteInPlace (targetPath, data, numBytes);

            return false;
        }

        const bool written = writeAll (fd, data, numBytes);

        if (syncAndClose (fd) && written && rename (temporaryPath.c_str(), targetPath.c_str()) == 0)
            return true;

        unlink (temporaryPath.c_str());
        return false;
    }

    return false;
}
