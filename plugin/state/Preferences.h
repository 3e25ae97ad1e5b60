#pragma once

#include "StorageRoot.h"

#include <juce_data_structures/juce_data_structures.h>

/** A small settings tree that outlives plug-in instances, kept in one file
    shared by every instance on the computer ("ORMO Audio/settings/Lumenfall/
    settings.pref" under the storage root). It holds the user's default state.

    The file is read once, at construction, and written after every change
    anywhere in the tree. Each write goes to a temporary file that is then
    moved over the settings file, so a failed write leaves the old file whole
    and two processes saving at once leave one whole version; only a folder
    that takes no new files has the file written in place. A settings file
    that is missing (after construction), read-only or a folder is never
    written; the tree then lives in memory only. One that is no regular file
    (a pipe, a device) or larger than 64 MB is not read but treated as
    damaged, and so replaced by the next write.

    Message thread, or the thread that constructs the processor. */
class Preferences  : public juce::ValueTree::Listener
{
public:
    /** Reads the settings file under storageRoot, creating it (and its
        folders) when it does not exist. */
    explicit Preferences (const juce::File& storageRoot = getDefaultStorageRoot());
    ~Preferences() override;

    /** The settings file under a storage root. */
    static juce::File getSettingsFile (const juce::File& storageRoot);

    /** Reads the file into the tree, or creates the file when it is missing.
        False when the file could not be created or holds no settings tree;
        the tree is then left as it was. Called by the constructor. */
    bool load();

    /** Writes the tree to the file. False when the file is skipped (missing,
        not a file, read-only) or the write failed; the old file is then
        unchanged. Called after every change of the tree. */
    bool save();

    /** The first child of the root with that type (the child itself, not a
        copy), or an invalid tree when there is none. */
    juce::ValueTree getChild (const juce::Identifier& type) const;

    /** The root tree, of type "preferences", for adding and removing children. */
    juce::ValueTree getRoot() const;

    /** The settings file. */
    const juce::File& getFile() const noexcept     { return file; }

    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;
    void valueTreeChildAdded (juce::ValueTree&, juce::ValueTree&) override;
    void valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree&, int) override;
    void valueTreeChildOrderChanged (juce::ValueTree&, int, int) override;
    void valueTreeParentChanged (juce::ValueTree&) override {}
    void valueTreeRedirected (juce::ValueTree&) override {}

private:
    bool isWritable() const;

    const juce::Identifier rootType { "preferences" };
    // Guards reads of root against its replacement by load.
    juce::ReadWriteLock lock;
    juce::File file;
    juce::ValueTree root;

    JUCE_DECLARE_NON_COPYABLE (Preferences)
};
