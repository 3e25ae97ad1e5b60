#include "PresetManager.h"

#include "SafeFileRead.h"
#include "SafeFileWrite.h"
#include "SharedIds.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>
#include <vector>

namespace
{
    // How far up from a preset file the category folder is looked for.
    constexpr int maximumCategoryDepth = 10;

    bool samePath (const juce::File& a, const juce::File& b)
    {
        return a.getFullPathName().equalsIgnoreCase (b.getFullPathName());
    }

    bool hasPath (const juce::File& f)
    {
        return f.getFullPathName().isNotEmpty();
    }

    /** The file a "Curr_File" text names. Only absolute paths count: a relative
        one would otherwise be taken relative to the working folder. */
    juce::File fileFromStateText (const juce::String& text)
    {
        return juce::File::isAbsolutePath (text) ? juce::File (text) : juce::File();
    }

    int categoryRank (const juce::Identifier& category)
    {
        if (category == SharedIds::all)             return 0;
        if (category == SharedIds::factoryPresets)  return 1;
        if (category == SharedIds::user)            return 2;
        return 3;
    }

    /** Calls the function on every listener, from the last registered to the
        first; when the list shrinks meanwhile, the walk goes on from its new end. */
    template <typename Listener, typename Function>
    void callBackwards (const juce::Array<Listener*>& listeners, Function&& call)
    {
        for (int i = listeners.size(); --i >= 0;)
        {
            i = juce::jmin (i, listeners.size() - 1);

            if (i < 0)
                break;

            if (auto* l = listeners.getUnchecked (i))
                call (*l);
        }
    }
}

//==============================================================================
PresetManager::PresetManager (juce::AudioProcessor& ownerProcessor,
                              juce::AudioProcessorValueTreeState& state,
                              const juce::File& folder,
                              const juce::String& fileExtension,
                              juce::TimeSliceThread* thread)
    : scannerThread (thread),
      processor (ownerProcessor),
      parameterState (state),
      presetsFolder (folder),
      extension (fileExtension),
      lifetime (std::make_shared<Lifetime>())
{
    parameterState.state.addListener (this);

    if (hasPath (presetsFolder))
        presetsFolder.getChildFile (SharedIds::user.toString()).createDirectory(); // a failure leaves "User" in memory only

    scanPresetFolder();

    if (scannerThread != nullptr)
        scannerThread->addTimeSliceClient (this, 1000);
}

PresetManager::~PresetManager()
{
    if (scannerThread != nullptr)
        scannerThread->removeTimeSliceClient (this);

    {
        const juce::ScopedLock lock (lifetime->lock);
        lifetime->alive = false;
    }

    parameterState.state.removeListener (this);
}

juce::File PresetManager::getPresetsFolder (const juce::File& storageRoot)
{
    if (storageRoot == juce::File())
        return {};

    return storageRoot.getChildFile ("ORMO Audio/presets/Lumenfall");
}

bool PresetManager::compareCategories (const juce::Identifier& a, const juce::Identifier& b)
{
    const auto rankA = categoryRank (a), rankB = categoryRank (b);

    if (rankA < 3 || rankB < 3)
        return rankA < rankB;

    return a.toString().compare (b.toString()) < 0;
}

bool PresetManager::NameOrder::operator() (const juce::Identifier& a, const juce::Identifier& b) const
{
    return a.toString().compare (b.toString()) < 0;
}

//==============================================================================
void PresetManager::setLoadFunction (LoadFunction function)
{
    loader = std::move (function);
}

void PresetManager::setChooserLauncher (ChooserLauncher launcher)
{
    chooserLauncher = std::move (launcher);
}

void PresetManager::setOverwriteQuestion (OverwriteQuestion question)
{
    overwriteQuestion = std::move (question);
}

void PresetManager::addListener (PresetManagerListener* listener)
{
    if (listener == nullptr)
        return;

    listeners.addIfNotAlreadyThere (listener);
    listener->presetChanged (currentPreset);
}

void PresetManager::removeListener (PresetManagerListener* listener)
{
    listeners.removeFirstMatchingValue (listener);
}

//==============================================================================
PresetInfo PresetManager::findPreset (const PresetInfo& query) const
{
    const juce::ScopedReadLock read (libraryLock);

    const auto category = library.find (query.category);

    if (category != library.end())
    {
        const auto entry = category->second.find (query.name);

        if (entry != category->second.end())
            return entry->second;
    }

    for (const auto& [name, presets] : library)
    {
        const auto entry = presets.find (query.name);

        if (entry != presets.end())
            return entry->second;
    }

    return {};
}

juce::Array<PresetInfo> PresetManager::getPresetsInCategory (const juce::Identifier& category) const
{
    juce::Array<PresetInfo> presets;
    const juce::ScopedReadLock read (libraryLock);

    if (category == SharedIds::all)
    {
        for (const auto& [categoryName, entries] : library)
            for (const auto& [name, info] : entries)
                presets.add (info);

        // Stable: equal names keep the order of their categories.
        std::stable_sort (presets.begin(), presets.end(), [] (const PresetInfo& a, const PresetInfo& b)
                          { return NameOrder() (a.name, b.name); });
        return presets;
    }

    const auto found = library.find (category);

    if (found != library.end())
        for (const auto& [name, info] : found->second)
            presets.add (info);

    return presets;
}

juce::StringArray PresetManager::getCategoryNames() const
{
    juce::StringArray names;
    const juce::ScopedReadLock read (libraryLock);

    for (const auto& [category, presets] : library)
        names.add (category.toString());

    return names;
}

int PresetManager::getNumCategories() const
{
    const juce::ScopedReadLock read (libraryLock);
    return (int) library.size();
}

juce::Identifier PresetManager::categoryForFile (const juce::File& file) const
{
    const auto parent = file.getParentDirectory();

    if (samePath (parent.getParentDirectory(), presetsFolder))
        return identifierFor (parent.getFileName());

    if (samePath (parent, presetsFolder))
        return SharedIds::user;

    // Walk up towards the presets folder, at most ten steps, stopping below
    // the root of the file system so that a file outside the folder ends on
    // the first component of its path.
    auto folder = file;

    for (int step = 0; step < maximumCategoryDepth; ++step)
    {
        const auto above = folder.getParentDirectory();

        if (samePath (above, presetsFolder) || above.isRoot() || samePath (above, folder))
            break;

        folder = above;
    }

    const auto name = folder.getFileName();
    return name.isNotEmpty() ? juce::Identifier (name) : SharedIds::user;
}

//==============================================================================
bool PresetManager::scanPresetFolder()
{
    {
        const juce::ScopedWriteLock write (libraryLock);
        library[SharedIds::user];   // always listed; adding it is no change of its own
    }

    if (! presetsFolder.isDirectory())
        return false;

    bool changed = false;

    for (const auto& entry : juce::RangedDirectoryIterator (presetsFolder, true, "*" + extension,
                                                            juce::File::findFiles,
                                                            juce::File::FollowSymlinks::noCycles))
    {
        // Only what the prune keeps: a dangling link or a pipe listed here
        // would be dropped again, and listed again, at every rescan.
        if (! isRegularFile (entry.getFile()))
            continue;

        const PresetInfo info (entry.getFile(), categoryForFile (entry.getFile()));

        {
            // Most files are listed already: readers need not wait for those.
            const juce::ScopedReadLock read (libraryLock);
            const auto category = library.find (info.category);

            if (category != library.end() && category->second.count (info.name) > 0)
                continue;
        }

        const juce::ScopedWriteLock write (libraryLock);
        const auto [category, categoryAdded] = library.try_emplace (info.category);
        const bool presetAdded = category->second.try_emplace (info.name, info).second;   // the first file met keeps its name
        changed = changed || categoryAdded || presetAdded;
    }

    return changed;
}

bool PresetManager::removeMissingPresets()
{
    // The file system is asked without any lock held; the read lock is never
    // upgraded, so a prune can wait for no reader.
    std::vector<PresetInfo> entries;

    {
        const juce::ScopedReadLock read (libraryLock);

        for (const auto& [category, presets] : library)
            for (const auto& [name, info] : presets)
                entries.push_back (info);
    }

    std::vector<PresetInfo> missing;

    for (const auto& info : entries)
        if (! hasPath (info.file) || ! isRegularFile (info.file))
            missing.push_back (info);

    if (missing.empty())
        return false;

    bool changed = false;
    const juce::ScopedWriteLock write (libraryLock);

    for (const auto& info : missing)
    {
        const auto category = library.find (info.category);

        if (category == library.end())
            continue;

        const auto entry = category->second.find (info.name);

        if (entry != category->second.end() && entry->second.file == info.file)
        {
            category->second.erase (entry);
            changed = true;

            if (category->second.empty() && category->first != SharedIds::user)
                library.erase (category);
        }
    }

    return changed;
}

void PresetManager::refresh()
{
    bool scanned = false, pruned = false;

    {
        const juce::ScopedLock serialise (refreshLock);
        scanned = scanPresetFolder();
        pruned = removeMissingPresets();
    }

    if (! scanned && ! pruned)
        return;

    post ([this] { notifyPresetListChanged(); });

    if (pruned)
        post ([this] { reresolveCurrentPreset(); });
}

int PresetManager::useTimeSlice()
{
    refresh();
    return 1000;
}

void PresetManager::notifyPresetListChanged()
{
    callBackwards (listeners, [] (PresetManagerListener& l) { l.presetListChanged(); });
}

void PresetManager::reresolveCurrentPreset()
{
    const auto found = findPreset (currentPreset);

    // Only a move to another category is written back, even when the entry
    // found names another file.
    if (found.category != currentPreset.category)
        writeCurrentPresetProperties (found, found.category);
}

//==============================================================================
void PresetManager::postWhileAlive (std::shared_ptr<Lifetime> guard, std::function<void()> call)
{
    juce::MessageManager::callAsync ([guard = std::move (guard), call = std::move (call)]
    {
        // Held while the call runs, so a manager being destroyed on another
        // thread waits for it.
        const juce::ScopedLock lock (guard->lock);

        if (guard->alive)
            call();
    });
}

void PresetManager::post (std::function<void()> call)
{
    postWhileAlive (lifetime, std::move (call));
}

//==============================================================================
void PresetManager::writeCurrentPresetProperties (const PresetInfo& preset, const juce::Identifier& category)
{
    auto child = parameterState.state.getOrCreateChildWithName (SharedIds::currPreset, nullptr);

    juce::ValueTree properties (SharedIds::currPreset);
    properties.setProperty (SharedIds::currFile, preset.file.getFullPathName(), nullptr);
    properties.setProperty (SharedIds::currCat, category.toString(), nullptr);
    child.copyPropertiesFrom (properties, nullptr);

    // Also when nothing changed: the current preset is determined afresh.
    child.sendPropertyChangeMessage (SharedIds::currFile);
    child.sendPropertyChangeMessage (SharedIds::currCat);
}

void PresetManager::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier&)
{
    takeCurrentPresetFrom (tree);
}

void PresetManager::valueTreeRedirected (juce::ValueTree& tree)
{
    // A load writes "Curr_Preset" itself once the state is replaced. Loads
    // run on the message thread, which alone may read the flag.
    if (juce::MessageManager::existsAndIsCurrentThread() && loading)
        return;

    takeCurrentPresetFrom (tree.getChildWithName (SharedIds::currPreset));
}

void PresetManager::takeCurrentPresetFrom (const juce::ValueTree& tree)
{
    if (! tree.hasType (SharedIds::currPreset)
         || ! tree.hasProperty (SharedIds::currFile) || ! tree.hasProperty (SharedIds::currCat))
        return;

    // Read here, on the thread that changes the tree; resolved and reported
    // on the message thread.
    const auto fileText = tree[SharedIds::currFile].toString();
    const auto categoryText = tree[SharedIds::currCat].toString();

    if (juce::MessageManager::existsAndIsCurrentThread())
        setCurrentPreset (fileText, categoryText, savingCurrent);
    else
        post ([this, fileText, categoryText] { setCurrentPreset (fileText, categoryText, false); });
}

void PresetManager::setCurrentPreset (const juce::String& fileText, const juce::String& categoryText, bool asSaved)
{
    const PresetInfo named (fileFromStateText (fileText), identifierFor (categoryText));
    currentPreset = asSaved ? named : findPreset (named);

    refresh();

    callBackwards (listeners, [this] (PresetManagerListener& l) { l.presetChanged (currentPreset); });
}

//==============================================================================
bool PresetManager::loadPreset (const PresetInfo& preset)
{
    if (! hasPath (preset.file) || ! preset.file.exists())
    {
        launchChooser (false);
        return true;
    }

    // Read into memory rather than mapped: a mapped file that another
    // program cuts short meanwhile kills the process when it is touched.
    juce::MemoryBlock contents;

    if (! readRegularFile (preset.file, contents) || contents.isEmpty())
        return false;

    {
        const juce::ScopedValueSetter<bool> duringLoad (loading, true);

        if (loader != nullptr)
            loader (contents.getData(), (int) contents.getSize());
        else
            processor.setStateInformation (contents.getData(), (int) contents.getSize());
    }

    writeCurrentPresetProperties (preset, preset.category);
    return true;
}

bool PresetManager::savePreset (const juce::File& chosen)
{
    if (! hasPath (chosen))
    {
        launchChooser (true);
        return false;
    }

    const auto file = withExtension (chosen);

    if (file.isDirectory() || ! file.getParentDirectory().createDirectory().wasOk())
        return false;

    const auto category = categoryForFile (file);
    const PresetInfo saved (file, category);

    {
        // The state written below names this file as its current preset.
        const juce::ScopedValueSetter<bool> whileNaming (savingCurrent, true);
        writeCurrentPresetProperties (saved, category);
    }

    juce::MemoryBlock blob;
    processor.getStateInformation (blob);

    if (blob.isEmpty() || ! replaceFileContents (file, blob.getData(), blob.getSize()))
    {
        // Look the current preset up again: the old file, if there was one,
        // is still in place.
        writeCurrentPresetProperties (saved, category);
        return false;
    }

    {
        // The file exists only now: announce it once more, so the rescan that
        // comes with it lists the new file before listeners look it up.
        const juce::ScopedValueSetter<bool> whileNaming (savingCurrent, true);
        writeCurrentPresetProperties (saved, category);
    }

    return true;
}

void PresetManager::selectNextPreset (bool forward)
{
    // Every listed preset in library order, so categories without presets
    // are passed over and the ends wrap round.
    std::vector<PresetInfo> presets;
    std::optional<std::size_t> current, firstOfCurrentCategory;

    {
        const juce::ScopedReadLock read (libraryLock);

        for (const auto& [category, entries] : library)
        {
            for (const auto& [name, info] : entries)
            {
                if (category == currentPreset.category)
                {
                    if (! firstOfCurrentCategory.has_value())
                        firstOfCurrentCategory = presets.size();

                    if (name == currentPreset.name)
                        current = presets.size();
                }

                presets.push_back (info);
            }
        }
    }

    if (presets.empty())
        return;

    const auto count = presets.size();
    const auto step = forward ? 1 : count - 1;

    // From a preset that is not listed: the first of its category, or of the library.
    auto index = current.has_value() ? (*current + step) % count
                                     : firstOfCurrentCategory.value_or (0);

    // One that does not load is stepped past; after a whole round without a
    // load, nothing has changed.
    for (std::size_t tried = 0; tried < count; ++tried, index = (index + step) % count)
        if (loadPreset (presets[index]))
            return;
}

//==============================================================================
juce::File PresetManager::withExtension (const juce::File& chosen) const
{
    // File dialogs save under the name as typed; without the extension the
    // preset would never be listed. (A folder stays what it is, and is refused.)
    return chosen.isDirectory() || chosen.getFileName().endsWith (extension)
               ? chosen
               : chosen.getSiblingFile (chosen.getFileName() + extension);
}

void PresetManager::askBeforeReplacing (const juce::File& existing, std::function<void (bool replace)> answer)
{
    if (overwriteQuestion != nullptr)
    {
        overwriteQuestion (existing, std::move (answer));
        return;
    }

    // The words of the framework's own file dialog when it asks the same.
    juce::AlertWindow::showOkCancelBox (juce::MessageBoxIconType::WarningIcon,
                                        TRANS ("File already exists"),
                                        TRANS ("There's already a file called: FLNM").replace ("FLNM", existing.getFullPathName())
                                            + "\n\n" + TRANS ("Are you sure you want to overwrite it?"),
                                        TRANS ("Overwrite"), TRANS ("Cancel"), nullptr,
                                        juce::ModalCallbackFunction::create ([answer] (int result) { answer (result != 0); }));
}

void PresetManager::launchChooser (bool forSaving)
{
    ChooserRequest request;
    request.forSaving = forSaving;
    request.filePattern = "*" + extension;

    if (forSaving)
    {
        request.title = "Choose output file location...";
        request.warnAboutOverwriting = true;
        // Suggested afresh each time, so it never names a preset saved since.
        request.initialLocation = presetsFolder.getChildFile (SharedIds::user.toString())
                                               .getNonexistentChildFile ("New Preset", extension, true);
    }
    else
    {
        request.title = "Choose preset...";
        request.initialLocation = presetsFolder;
    }

    // The answer is acted on in a message of its own, and only while this
    // manager lives; what the user picked is taken as picked.
    ChooserResult onChosen = [this, guard = lifetime, forSaving] (const juce::File& chosen)
    {
        if (! hasPath (chosen))
            return;

        postWhileAlive (guard, [this, guard, chosen, forSaving]
        {
            if (! forSaving)
            {
                loadPreset (PresetInfo (chosen, categoryForFile (chosen)));
                return;
            }

            // The dialog asked about the name as typed; the extension added
            // to it may name a preset that exists, which must not be replaced
            // without asking either.
            const auto file = withExtension (chosen);

            if (file == chosen || ! file.exists())
            {
                savePreset (chosen);
                return;
            }

            askBeforeReplacing (file, [this, guard, file] (bool replace)
            {
                if (replace)
                    postWhileAlive (guard, [this, file] { savePreset (file); });
            });
        });
    };

    if (chooserLauncher != nullptr)
    {
        chooserLauncher (request, std::move (onChosen));
        return;
    }

    auto& chooser = forSaving ? saveChooser : loadChooser;
    chooser = std::make_unique<juce::FileChooser> (request.title, request.initialLocation, request.filePattern);

    const int flags = (forSaving ? juce::FileBrowserComponent::saveMode : juce::FileBrowserComponent::openMode)
                    | juce::FileBrowserComponent::canSelectFiles
                    | (request.warnAboutOverwriting ? juce::FileBrowserComponent::warnAboutOverwriting : 0);

    chooser->launchAsync (flags, [onChosen] (const juce::FileChooser& c) { onChosen (c.getResult()); });
}
