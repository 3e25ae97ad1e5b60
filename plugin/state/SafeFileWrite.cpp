#include "SafeFileWrite.h"

bool replaceFileContents (const juce::File& target, const void* data, std::size_t numBytes)
{
    if (target == juce::File() || target.isDirectory())
        return false;

    const auto hidden = target.getSiblingFile ("." + target.getFileName() + ".saving").getNonexistentSibling (false);
    juce::TemporaryFile temporary (target, hidden);   // deletes the hidden file on the way out

    {
        juce::FileOutputStream out (temporary.getFile(), 16384);

        if (! out.openedOk() || ! out.write (data, numBytes))
            return false;

        out.flush();

        if (out.getStatus().failed())
            return false;
    }

    if (temporary.getFile().getSize() != (juce::int64) numBytes)
        return false;

    return temporary.overwriteTargetFileWithTemporary();
}
