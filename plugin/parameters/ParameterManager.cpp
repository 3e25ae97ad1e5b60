/*
 * Builds the framework parameters and their value-tree state from parameter records, then routes
 * each change report to the record's callback. init passes every record through addParameter,
 * which fills default conversions, adds a framework parameter to the layout and queues the id. The
 * state is then built from that layout. Reports arrive through parameterChanged and go to queue,
 * which either adds the id to pendingIds under a tried lock or sets the id's slot mark.
 * flushPendingChanges turns marks into ids, runs each queued callback with the state's current
 * value and empties the list, while the busy flag keeps it from overlapping an immediate callback.
 */
#include "ParameterManager.h"

#include <cmath>

ParameterManager::ParameterManager() = default;

ParameterManager::~ParameterManager()
{
    // No callback may run while the records go away.
    if (valueTreeState != nullptr)
        for (const auto& id : slotIds)
            valueTreeState->removeParameterListener (id, this);
}

void ParameterManager::init (juce::Array<ParamSpec> records, juce::AudioProcessor& processor, const juce::String& stateType)
{
    // The processor keeps every parameter it is given: create them once only.
    jassert (valueTreeState == nullptr);

    for (const auto& record : records)
        addParameter (record);

    // The state takes ownership of the layout's parameters and adds them to the processor. The
    // null undo manager means changes are not recorded for undo.
    valueTreeState = std::make_unique<juce::AudioProcessorValueTreeState> (processor, nullptr,
                                                                         juce::Identifier (stateType),
                                                                         std::move (layout));
    // Puts the moved-from layout back into a known empty state.
    layout = {};

    // Each entry keeps a pointer to the state's atomic plain value, so the drain reads it without
    // a string lookup. For an id that got no framework parameter (an unknown kind), the pointer
    // stays null.
    for (auto& [id, entry] : specs)
        entry.value = valueTreeState->getRawParameterValue (id);

    // The list never holds an id twice, so this much storage is all the audio
    // thread will ever need.
    pendingIds.ensureStorageAllocated (slotIds.size());
    // One mark per distinct id, indexed by Entry::slot.
    markedForNextDrain = std::make_unique<std::atomic<bool>[]> ((size_t) slotIds.size());

    // With every mark cleared, the first drain sees only the ids that addParameter queued.
    for (int i = 0; i < slotIds.size(); ++i)
        markedForNextDrain[(size_t) i].store (false);

    // Listening starts only now, so creating the state reported nothing; the
    // ids were queued by addParameter instead.
    for (const auto& record : records)
        if (valueTreeState->getParameter (record.id) != nullptr)
            valueTreeState->addParameterListener (record.id, this);
}

void ParameterManager::addParameter (ParamSpec record)
{
    // Defaults are filled only for Float and Choice. Bool and Int records pass their own
    // conversions, null or not, straight to the attributes.
    if (record.kind == ParamKind::Float)
    {
        if (record.valueToText == nullptr)  record.valueToText = defaultFloatToText;
        if (record.textToValue == nullptr)  record.textToValue = defaultTextToFloat;
    }
    else if (record.kind == ParamKind::Choice)
    {
        if (record.intToText == nullptr)    record.intToText = defaultChoiceToText (record);
        if (record.textToInt == nullptr)    record.textToInt = defaultTextToChoice (record);
    }

    // Every parameter is created with version hint 1.
    const juce::ParameterID parameterId { record.id, 1 };

    switch (record.kind)
    {
        case ParamKind::Bool:
            layout.add (std::make_unique<juce::AudioParameterBool> (
                parameterId, record.name, record.defaultValue != 0.0f,
                juce::AudioParameterBoolAttributes().withLabel (record.label)
                                                    .withStringFromValueFunction (record.boolToText)
                                                    .withValueFromStringFunction (record.textToBool)));
            break;

        case ParamKind::Int:
            layout.add (std::make_unique<juce::AudioParameterInt> (
                parameterId, record.name, (int) record.range.start, (int) record.range.end, (int) record.defaultValue,
                juce::AudioParameterIntAttributes().withLabel (record.label)
                                                   .withStringFromValueFunction (record.intToText)
                                                   .withValueFromStringFunction (record.textToInt)));
            break;

        case ParamKind::Float:
            layout.add (std::make_unique<juce::AudioProcessorValueTreeState::Parameter> (
                parameterId, record.name, record.range, record.defaultValue,
                juce::AudioProcessorValueTreeStateParameterAttributes()
                    .withLabel (record.label)
                    .withStringFromValueFunction (floatTextAdapter (record))
                    .withValueFromStringFunction (record.textToValue)
                    .withMeta (record.isMetaParameter)
                    .withAutomatable (record.isAutomatable)
                    .withDiscrete (record.isDiscrete)
                    .withCategory (static_cast<juce::AudioProcessorParameter::Category> (record.category))));
            break;

        case ParamKind::Choice:
            layout.add (std::make_unique<juce::AudioParameterChoice> (
                parameterId, record.name, record.choices, (int) record.defaultValue,
                juce::AudioParameterChoiceAttributes().withLabel (record.label)
                                                      .withStringFromValueFunction (record.intToText)
                                                      .withValueFromStringFunction (record.textToInt)));
            break;

        default:
            break; // an unknown kind gets no framework parameter
    }

    // The first record with an id wins.
    const auto id = record.id;

    if (specs.find (id) == specs.end())
    {
        // slot is the entry's index into slotIds and into the mark array. value stays null until
        // init has built the state.
        specs.emplace (id, Entry { std::move (record), slotIds.size(), nullptr });
        slotIds.add (id);
    }

    // Queuing at registration makes the first drain run each callback with the initial value. A
    // repeated id is still queued only once.
    pendingIds.addIfNotAlreadyThere (id, false);
}

const ParameterManager::Entry* ParameterManager::findEntry (const juce::String& id) const
{
    const auto found = specs.find (id);
    return found != specs.end() ? &found->second : nullptr;
}

void ParameterManager::parameterChanged (const juce::String& parameterID, float newValue)
{
    // Reports for ids without an entry are ignored.
    const auto* entry = findEntry (parameterID);

    if (entry == nullptr)
        return;

    // Only records that set callImmediately and have a callback run on the reporting thread. All
    // others only queue.
    if (entry->spec.callImmediately && entry->spec.onChange != nullptr)
    {
        // A non-finite value for an immediate record is dropped: it is neither run nor queued.
        if (! std::isfinite (newValue))
            return;

        // exchange claims busy in one step, so the callback runs only if no drain and no other
        // immediate callback held it.
        if (busy.exchange (1) == 0)
        {
            entry->spec.onChange (newValue);
            busy.store (0);
            return;
        }

        // A drain or another immediate callback is running: rather than
        // dropping the change, let the next drain deliver it.
    }

    queue (*entry);
}

void ParameterManager::queue (const Entry& entry)
{
    // When the lock is held elsewhere, the id is marked instead, so the reporting thread never
    // blocks.
    if (! lock.tryEnter())
    {
        markForNextDrain (entry);
        return;
    }

    // The lock is re-entrant: a report made on the audio thread from inside a
    // drain gets here too, and must not touch the list being drained.
    if (busy.load() == 0)
        pendingIds.addIfNotAlreadyThere (slotIds[entry.slot], false);
    else
        markForNextDrain (entry);

    lock.exit();
}

void ParameterManager::markForNextDrain (const Entry& entry) noexcept
{
    // Relies on init having created the mark array before it adds any listener.
    markedForNextDrain[(size_t) entry.slot].store (true);
}

void ParameterManager::takeMarkedIds()
{
    for (int slot = 0; slot < slotIds.size(); ++slot)
    {
        auto& mark = markedForNextDrain[(size_t) slot];

        // The plain load skips the read-modify-write for unmarked slots. The exchange then clears
        // the mark and confirms it was set, so a mark that lands during the scan is either taken
        // now or left for the next drain.
        if (mark.load() && mark.exchange (false))
            pendingIds.addIfNotAlreadyThere (slotIds[slot], false);
    }
}

void ParameterManager::flushPendingChanges()
{
    // Nothing runs before init, or while a report holds the lock. Queued ids then wait for the
    // next call.
    if (valueTreeState == nullptr || ! lock.tryEnter())
        return;

    // A set busy flag means an immediate callback is running on another thread. The drain gives up
    // rather than run callbacks at the same time.
    if (busy.exchange (1) != 0)
    {
        lock.exit();
        return;
    }

    // Marked ids are appended after the ids already queued, so they run last in this drain.
    takeMarkedIds();

    for (const auto& id : pendingIds)
    {
        const auto* entry = findEntry (id);

        if (entry == nullptr || entry->spec.onChange == nullptr)
            continue;

        // The value is read now, not taken from the report, so several reports of one id between
        // drains produce a single call with the latest value.
        const float value = entry->value != nullptr ? entry->value->load() : 0.0f;

        // A state blob, a preset file or a host's text can carry "nan" or "inf".
        if (std::isfinite (value))
            entry->spec.onChange (value);
    }

    // clearQuick keeps the storage reserved in init, so later additions don't allocate.
    pendingIds.clearQuick();
    busy.store (0);
    lock.exit();
}

void ParameterManager::setParameterValue (const juce::String& id, float plainValue)
{
    auto* parameter = getParameter (id);

    if (parameter == nullptr || ! std::isfinite (plainValue))
        return;

    const auto& range = parameter->getNormalisableRange();
    // snapToLegalValue clamps to the range and applies its interval. For example, on a 0..100
    // range with interval 1, 150.4 becomes 100 and then normalises to 1.0.
    const float normalised = range.convertTo0to1 (range.snapToLegalValue (plainValue));

    // Like setValueNotifyingHost, without a change gesture.
    parameter->setValue (normalised);
    // setValue alone notifies no one. The message tells the host and the state's listeners, and
    // through the state it reaches parameterChanged.
    parameter->sendValueChangedMessageToListeners (normalised);
}

juce::RangedAudioParameter* ParameterManager::getParameter (juce::StringRef id) const
{
    return valueTreeState != nullptr ? valueTreeState->getParameter (id) : nullptr;
}

float ParameterManager::getRawValue (juce::StringRef id) const
{
    if (valueTreeState != nullptr)
        if (auto* value = valueTreeState->getRawParameterValue (id))
            return value->load();

    return 0.0f;
}

float ParameterManager::getNormalisedValue (juce::StringRef id) const
{
    if (auto* parameter = getParameter (id))
        return parameter->getValue();

    return 0.0f;
}

const ParamSpec* ParameterManager::getSpec (const juce::String& id) const
{
    const auto* entry = findEntry (id);
    // The pointer refers into the map. Entries are only ever added, never removed, so it stays
    // valid for the manager's lifetime.
    return entry != nullptr ? &entry->spec : nullptr;
}
