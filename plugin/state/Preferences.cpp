#include "Preferences.h"

#include "SafeFileRead.h"
#include "SafeFileWrite.h"
#include "TreeStreamCheck.h"

#if JUCE_LINUX || JUCE_BSD || JUCE_MAC
 #include <sys/stat.h>
#endif

namespace
{
    // The read-only attribute: no write permission left at all, which is what
    // juce::File::setReadOnly sets. Checked apart from hasWriteAccess, which
    // is always true for the superuser.
    bool hasReadOnlyAttribute (const juce::File& f)
    {
       #if JUCE_LINUX || JUCE_BSD || JUCE_MAC
        struct stat info {};

        if (stat (f.getFullPathName().toRawUTF8(), &info) != 0)
            return false;

        return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
       #else
        return ! f.hasWriteAccess();
       #endif
    }
}

Preferences::Preferences (const juce::File& storageRoot)
    : file (getSettingsFile (storageRoot)),
      root (rootType)
{
    root.addListener (this);
    load();
}

Preferences::~Preferences()
{
    root.removeListener (this);
}

juce::File Preferences::getSettingsFile (const juce::File& storageRoot)
{
    if (storageRoot == juce::File())
        return {};

    return storageRoot.getChildFile ("ORMO Audio/settings/Lumenfall/settings.pref");
}

bool Preferences::load()
{
    if (! file.existsAsFile())
    {
        // First run: create the folders and the file, holding an empty tree.
        if (file == juce::File() || file.exists() || ! file.create().wasOk())
            return false;

        return save();
    }

    // Anything but a regular file of a sane size (a pipe, a device, a huge
    // file) counts as damaged.
    juce::MemoryBlock data;

    if (! readRegularFile (file, data) || ! isReadableValueTreeStream (data.getData(), data.getSize()))
        return false;

    auto tree = juce::ValueTree::readFromData (data.getData(), data.getSize());

    if (! tree.isValid() || ! tree.hasType (rootType))
        return false; // damaged or foreign: start empty, leave the file as it is

    const juce::ScopedWriteLock writeLock (lock);
    root = tree; // root keeps this object as its listener
    return true;
}

bool Preferences::isWritable() const
{
    return file.existsAsFile() && file.hasWriteAccess() && ! hasReadOnlyAttribute (file);
}

bool Preferences::save()
{
    if (! isWritable())
        return false;

    juce::MemoryOutputStream data;

    {
        const juce::ScopedReadLock readLock (lock);
        root.writeToStream (data);
    }

    // Written beside the file and moved over it: a failed write leaves the
    // old settings whole. A folder that takes no new files but holds a
    // writable settings file leaves no other way than writing it in place.
    return replaceFileContents (file, data.getData(), data.getDataSize(), WhenFolderRefuses::writeInPlace);
}

juce::ValueTree Preferences::getChild (const juce::Identifier& type) const
{
    const juce::ScopedReadLock readLock (lock);
    return root.getChildWithName (type);
}

juce::ValueTree Preferences::getRoot() const
{
    const juce::ScopedReadLock readLock (lock);
    return root;
}

void Preferences::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&)  { save(); }
void Preferences::valueTreeChildAdded (juce::ValueTree&, juce::ValueTree&)              { save(); }
void Preferences::valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree&, int)       { save(); }
void Preferences::valueTreeChildOrderChanged (juce::ValueTree&, int, int)               { save(); }
