#pragma once

#include "PresetInfo.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <map>
#include <memory>

namespace juce { class FileChooser; }

/** The preset library: every preset file under the presets folder, grouped by
    category, kept up to date in the background, and the current preset, which
    travels in the parameter state tree as the child "Curr_Preset".

    Folder layout: each first-level subfolder that holds preset files (at any
    depth) is a category named after it; files lying directly in the presets
    folder belong to "User", which always exists. Categories are ordered
    "All", "Factory Presets", "User", then the rest by their text; presets
    inside a category by their name. Within a category the first file met
    with a given name is listed until it disappears. Only regular files are
    listed (links are followed): a dangling link or a pipe named like a
    preset is not.

    Threads: the library is scanned on the scanner thread every second and
    whenever the current preset changes. Lookups may be made on any thread.
    Loading, saving, stepping, listener registration and getCurrentPreset
    belong to the message thread, and listeners are only ever called there:
    a change of the state tree made on another thread (a host restoring its
    state) is resolved and reported on the message thread a moment later.
    Posted calls that arrive after the manager is gone do nothing. */
class PresetManager  : public juce::ValueTree::Listener,
                       public juce::TimeSliceClient
{
public:
    /** Told, on the message thread, when the current preset is determined
        and when the list of presets or categories changes. */
    class PresetManagerListener
    {
    public:
        virtual ~PresetManagerListener() = default;

        /** The current preset is (again) the given one. */
        virtual void presetChanged (const PresetInfo& current) = 0;
        /** The set of presets or categories has changed. */
        virtual void presetListChanged() = 0;
    };

    /** Replaces the state from a preset file's bytes. */
    using LoadFunction = std::function<void (const void* data, int numBytes)>;

    /** What a file chooser is asked to show. */
    struct ChooserRequest
    {
        bool forSaving = false;
        juce::String title;
        juce::File initialLocation;    // a folder, or the suggested file when saving
        juce::String filePattern;
        bool warnAboutOverwriting = false;   // ask before an existing file is replaced
    };

    /** Receives the file the user confirmed, or an empty file when the
        dialog was cancelled. May be called at any later time, also after the
        manager is gone, on the message thread. */
    using ChooserResult = std::function<void (const juce::File& chosen)>;

    /** Shows a file chooser without waiting for it and hands its answer to
        the result function. Tests install scripted answers instead of
        dialogs. */
    using ChooserLauncher = std::function<void (const ChooserRequest& request, ChooserResult result)>;

    /** Asks without waiting whether an existing file may be replaced, and
        hands the answer (true: replace it) to the function. Tests install
        scripted answers instead of the dialog. */
    using OverwriteQuestion = std::function<void (const juce::File& existing, std::function<void (bool replace)> answer)>;

    /** Listens to the parameter state tree, creates the "User" folder when it
        can, scans the folder once (without notifications) and, given a
        thread, registers for a rescan every second, the first one second from
        now. The thread may be null (no background rescans). The processor,
        the parameter state and the thread must outlive the manager. */
    PresetManager (juce::AudioProcessor& processor,
                   juce::AudioProcessorValueTreeState& parameterState,
                   const juce::File& presetsFolder,
                   const juce::String& extension,
                   juce::TimeSliceThread* scannerThread);

    /** Unregisters from the thread (waiting for a running rescan) and the
        state tree. Notifies nobody and writes nothing. */
    ~PresetManager() override;

    /** The presets folder under a storage root ("ORMO Audio/presets/Lumenfall"). */
    static juce::File getPresetsFolder (const juce::File& storageRoot);

    /** Order of categories: "All", "Factory Presets", "User", then every other
        name by its text (code-point order). True when a comes before b. */
    static bool compareCategories (const juce::Identifier& a, const juce::Identifier& b);

    //==============================================================================
    /** Installs the function that replaces the state from a preset's bytes;
        without one, loads go through the processor's setStateInformation. */
    void setLoadFunction (LoadFunction function);

    /** Replaces the framework's file dialogs (for tests); an empty function
        restores them. */
    void setChooserLauncher (ChooserLauncher launcher);

    /** Replaces the framework's question before a typed preset name, once
        given its extension, replaces an existing file (for tests); an empty
        function restores it. */
    void setOverwriteQuestion (OverwriteQuestion question);

    /** Message thread. Adds the listener unless it is registered already, and
        calls its presetChanged with the current preset in any case. */
    void addListener (PresetManagerListener* listener);
    /** Message thread. */
    void removeListener (PresetManagerListener* listener);

    //==============================================================================
    /** The entry with the query's category and name; else the first entry,
        in category order, with the query's name; else the "Default Preset"
        entry (no file). */
    PresetInfo findPreset (const PresetInfo& query) const;

    /** The category's presets in name order; for "All", every preset of every
        category in name order. Empty for a category that is not listed. */
    juce::Array<PresetInfo> getPresetsInCategory (const juce::Identifier& category) const;

    /** The category names in order (the pseudo-category "All" is not one). */
    juce::StringArray getCategoryNames() const;

    int getNumCategories() const;

    /** The category a preset file belongs to: the first-level subfolder of the
        presets folder it lies in (at most ten levels above it), "User" for a
        file directly in the presets folder. A file outside the folder gets
        the folder ten levels above it, or the first component of its path
        when that is shorter. Paths compare without regard to case. */
    juce::Identifier categoryForFile (const juce::File& file) const;

    /** Rescans the folder and drops entries whose file has gone; when anything
        changed, posts presetListChanged to the listeners and, when something
        was dropped, a new lookup of the current preset. Any thread. */
    void refresh();

    //==============================================================================
    /** Message thread. With an existing file: reads it into memory, replaces
        the state from it through the load function and makes it the current
        preset; false (nothing changed) when it cannot be read: empty, no
        regular file (a folder, a pipe, a device), larger than 64 MB, no
        access. Without a file, or when the file has gone: opens the load
        chooser, whose pick is loaded later, and returns true. */
    bool loadPreset (const PresetInfo& preset);

    /** Message thread. Without a file: opens the save chooser, whose pick is
        saved later, and returns false. Otherwise writes the current state,
        naming this file as the current preset, to the file, with the
        extension appended when its name does not end in it ("Big Hall"
        becomes "Big Hall.ormo"). The file is written beside the target and
        moved over it, so a failed write leaves an existing file as it was;
        false then. */
    bool savePreset (const juce::File& chosen);

    /** Message thread. Loads the preset after (or before) the current one,
        across categories in library order, wrapping at the ends; categories
        without presets are skipped. From a preset that is not listed, goes to
        the first preset of its category, or of the first category. A preset
        that does not load is stepped past in the same direction; when none
        loads in a whole round, state and current preset stay as they were. */
    void selectNextPreset (bool forward);

    /** Message thread. */
    const PresetInfo& getCurrentPreset() const noexcept    { return currentPreset; }

    /** Message thread. Sets "Curr_File" and "Curr_Cat" of the state tree's
        "Curr_Preset" child (created when missing) and announces both, so the
        current preset is determined again even when nothing changed. */
    void writeCurrentPresetProperties (const PresetInfo& preset, const juce::Identifier& category);

    //==============================================================================
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;
    void valueTreeChildAdded (juce::ValueTree&, juce::ValueTree&) override {}
    void valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree&, int) override {}
    void valueTreeChildOrderChanged (juce::ValueTree&, int, int) override {}
    void valueTreeParentChanged (juce::ValueTree&) override {}
    void valueTreeRedirected (juce::ValueTree& tree) override;

    /** Scanner thread: refresh, then again in a second. */
    int useTimeSlice() override;

private:
    struct NameOrder
    {
        bool operator() (const juce::Identifier& a, const juce::Identifier& b) const;
    };

    struct CategoryOrder
    {
        bool operator() (const juce::Identifier& a, const juce::Identifier& b) const    { return compareCategories (a, b); }
    };

    using Category = std::map<juce::Identifier, PresetInfo, NameOrder>;
    using Library = std::map<juce::Identifier, Category, CategoryOrder>;

    /** Shared with posted calls, which run only while the manager lives. */
    struct Lifetime
    {
        juce::CriticalSection lock;
        bool alive = true;
    };

    static void postWhileAlive (std::shared_ptr<Lifetime> lifetime, std::function<void()> call);
    void post (std::function<void()> call);

    bool scanPresetFolder();
    bool removeMissingPresets();
    void notifyPresetListChanged();
    void reresolveCurrentPreset();

    void takeCurrentPresetFrom (const juce::ValueTree& currPresetTree);
    void setCurrentPreset (const juce::String& fileText, const juce::String& categoryText, bool asSaved);

    void launchChooser (bool forSaving);
    juce::File withExtension (const juce::File& chosen) const;
    void askBeforeReplacing (const juce::File& existing, std::function<void (bool replace)> answer);

    LoadFunction loader;
    juce::TimeSliceThread* scannerThread;
    juce::AudioProcessor& processor;
    juce::AudioProcessorValueTreeState& parameterState;
    juce::Array<PresetManagerListener*> listeners;
    juce::ReadWriteLock libraryLock;
    Library library;
    // One scan and prune at a time, so two threads never both hold the read
    // lock while they wait to write.
    juce::CriticalSection refreshLock;
    ChooserLauncher chooserLauncher;
    OverwriteQuestion overwriteQuestion;
    std::unique_ptr<juce::FileChooser> saveChooser, loadChooser;
    PresetInfo currentPreset;
    bool loading = false, savingCurrent = false;
    const juce::File presetsFolder;
    const juce::String extension;
    std::shared_ptr<Lifetime> lifetime;

    JUCE_DECLARE_NON_COPYABLE (PresetManager)
};
