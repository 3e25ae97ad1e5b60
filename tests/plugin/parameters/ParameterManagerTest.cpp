/*
 * Tests ParameterManager against a stub processor. Records of several kinds are registered through
 * init and become framework parameters. Their change callbacks are then checked as hosts,
 * setParameterValue and restored state change values. Changes are queued and delivered by
 * flushPendingChanges, which the test processor also calls from prepareToPlay and processBlock, so
 * most tests drain explicitly and then read what a Recorder captured. The fixture builds one
 * shared record set per test, and drainFirst clears the delivery each registered id gets at
 * creation. The threaded tests use Recorder.onNextCall to act from inside a callback, probing
 * re-entry and a drain that finds the lock taken.
 */
#include "ParamRanges.h"
#include "ParamText.h"
#include "ParameterManager.h"
#include "support/StubProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace
{
    /** The smallest processor that can own parameters; it drains the queue
        where the real one does. */
    class TestProcessor  : public StubProcessor
    {
    public:
        // Both audio entry points drain, so queued callbacks are delivered as a host drives the
        // processor; the first-drain test relies on prepareToPlay doing this.
        void prepareToPlay (double, int) override                          { manager.flushPendingChanges(); }
        void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override { manager.flushPendingChanges(); }

        // As a member of the derived class it is destroyed before StubProcessor's part; the
        // lifetime test checks that no callback runs during that destruction.
        ParameterManager manager;
    };

    // One callback invocation: which record, the plain value it received, and the thread it ran
    // on, so tests can check both value and thread of delivery.
    struct Call
    {
        juce::String id;
        float value;
        std::thread::id thread;
    };

    /** Collects callback calls from whichever thread makes them. */
    struct Recorder
    {
        // Appends the call and takes the one-shot hook in a single locked step, then runs the hook
        // after the mutex is released, so a hook that reports or drains again and re-enters record
        // does not block on this non-recursive mutex.
        void record (const juce::String& id, float value)
        {
            std::function<void()> hook;

            {
                const std::lock_guard<std::mutex> guard (mutex);
                calls.push_back ({ id, value, std::this_thread::get_id() });
                // Clearing onNextCall here makes the hook fire for exactly one call, even when it
                // triggers further callbacks.
                hook = std::exchange (onNextCall, nullptr);
            }

            if (hook != nullptr)
                hook();
        }

        // Hands back everything recorded so far and leaves the list empty, so each take sees only
        // the calls since the previous one.
        std::vector<Call> take()
        {
            const std::lock_guard<std::mutex> guard (mutex);
            return std::exchange (calls, {});
        }

        std::mutex mutex;
        std::vector<Call> calls;
        std::function<void()> onNextCall;   // runs inside the next callback, once
    };

    // Projects calls to their ids in delivery order, for comparing that order with a vector
    // literal.
    std::vector<juce::String> idsOf (const std::vector<Call>& calls)
    {
        std::vector<juce::String> ids;

        for (const auto& c : calls)
            ids.push_back (c.id);

        return ids;
    }

    // Cast to ParamKind to make a record of a kind for which the manager creates no framework
    // parameter; the tests expect its spec and callback to survive.
    constexpr int unknownKind = 7;

    // Builds the fixture's eight records in registration order; every one but colorID gets an
    // onChange that forwards to the recorder under its own id.
    juce::Array<ParamSpec> makeRecords (Recorder& recorder)
    {
        juce::Array<ParamSpec> records;

        // Returns a reference into records so callers can set extra fields; each caller finishes
        // with that reference before the next add, since a later add may reallocate the array.
        auto add = [&] (ParamKind kind, const char* id, const char* name, juce::NormalisableRange<float> range,
                        float defaultValue, bool withCallback) -> ParamSpec&
        {
            ParamSpec spec;
            spec.kind = kind;
            spec.id = id;
            spec.name = name;
            spec.range = range;
            spec.defaultValue = defaultValue;

            if (withCallback)
                spec.onChange = [r = &recorder, key = juce::String (id)] (float v) { r->record (key, v); };

            records.add (spec);
            return records.getReference (records.size() - 1);
        };

        // A 0 to 1 switch with step 1, default 1 and custom texts: "ON" maps to 1, and per the
        // text test anything else, even "on", maps to 0.
        auto& power = add (ParamKind::Float, "power", "Power", ParamRanges::linear (0.0f, 1.0f, 1.0f), 1.0f, true);
        power.valueToText = ParamText::switchToText ("OFF", "ON");
        power.textToValue = ParamText::switchFromText ("ON");

        // No callback, and every Float flag set away from its default, so the registration test
        // can see each flag reach the framework parameter.
        auto& colour = add (ParamKind::Float, "colorID", "Color", ParamRanges::linear (0.0f, 1.0f, 1.0f), 1.0f, false);
        colour.isMetaParameter = true;
        colour.isAutomatable = false;
        colour.isDiscrete = true;
        colour.category = (int) juce::AudioProcessorParameter::inputMeter;

        // A Bool record with an empty range; it becomes an AudioParameterBool and keeps the
        // framework's own text.
        add (ParamKind::Bool, "host_bypass", "Bypass", {}, 0.0f, true);

        // 0 to 1000 with step 1, skewed so that 250 sits at normalised 0.5; only valueToText is
        // given, so typed text falls back to the default parser.
        auto& start = add (ParamKind::Float, "StartTimeMsID", "Start Time Ms",
                           ParamRanges::skewedForCentre (0.0f, 1000.0f, 1.0f, 250.0f), 0.0f, true);
        start.label = " ms";
        start.valueToText = ParamText::integer();

        // A log-frequency range with no conversions, so both default texts get filled in; 40 Hz is
        // its lower end, which setParameterValue clamps 5 Hz to.
        add (ParamKind::Float, "loCut", "Damping Low", ParamRanges::logFrequency (40.0f, 20000.0f), 110.0f, true)
            .label = " Hz";

        // Fractional ends and a fractional default exercise the Int conversion checked in the
        // registration test.
        add (ParamKind::Int, "count", "Count", { -2.7f, 5.9f }, 3.9f, true);

        // The range passed is empty; the tests treat this record's plain values as item indices 0
        // to 2, with the default at index 2.
        add (ParamKind::Choice, "mode", "Mode", {}, 2.0f, true).choices = { "Alpha", "Beta", "Gamma" };

        // Has a callback but no framework parameter, so it is delivered 0 on the first drain and
        // never again.
        add ((ParamKind) unknownKind, "ghost", "Ghost", {}, 0.5f, true);

        return records;
    }

    // The ids expected in processor.getParameters(), in order: every record except ghost.
    const std::vector<juce::String> registeredIds { "power", "colorID", "host_bypass", "StartTimeMsID", "loCut", "count", "mode" };

    class ParameterManagerTest  : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // Registers the records under the state type "TEST_STATE"; creation queues every id
            // once, which drainFirst clears.
            processor.manager.init (makeRecords (recorder), processor, "TEST_STATE");
        }

        ParameterManager& manager()    { return processor.manager; }

        juce::RangedAudioParameter& parameter (const juce::String& id)
        {
            // A missing id is reported as a non-fatal failure that names it.
            auto* p = manager().getParameter (id);
            EXPECT_NE (p, nullptr) << id;
            return *p;
        }

        // Sets a plain value the way a host does (normalised, with notification).
        void hostSets (const juce::String& id, float plainValue)
        {
            auto& p = parameter (id);
            // convertTo0to1 maps the plain value through the parameter's range; for StartTimeMsID,
            // 250 becomes 0.5.
            p.setValueNotifyingHost (p.convertTo0to1 (plainValue));
        }

        void drainFirst()
        {
            // Delivers and discards the one-per-id callbacks queued at creation, so a test sees
            // only the changes it causes.
            manager().flushPendingChanges();
            recorder.take();
        }

        Recorder recorder;
        TestProcessor processor;
    };
}

TEST (ParameterManagerEmpty, NothingExistsBeforeInit)
{
    // Every accessor must be usable before init: lookups give nullptr or 0, and flushing or
    // setting a value must not crash.
    ParameterManager manager;
    EXPECT_EQ (manager.getState(), nullptr);
    EXPECT_EQ (manager.getParameter ("power"), nullptr);
    EXPECT_EQ (manager.getRawValue ("power"), 0.0f);
    EXPECT_EQ (manager.getNormalisedValue ("power"), 0.0f);
    EXPECT_EQ (manager.getSpec ("power"), nullptr);
    manager.flushPendingChanges();
    manager.setParameterValue ("power", 1.0f);
}

TEST_F (ParameterManagerTest, CreatesFrameworkParametersInRegistrationOrder)
{
    ASSERT_NE (manager().getState(), nullptr);
    EXPECT_EQ (manager().getState()->state.getType().toString(), "TEST_STATE");

    const auto& params = processor.getParameters();
    ASSERT_EQ (params.size(), (int) registeredIds.size());   // the unknown kind has none

    for (int i = 0; i < params.size(); ++i)
    {
        // paramID is on the common base, so one cast checks the ids of every kind.
        auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (params[i]);
        ASSERT_NE (withId, nullptr);
        EXPECT_EQ (withId->paramID, registeredIds[(size_t) i]) << i;
    }

    // Float records become value-tree state parameters, Bool records AudioParameterBool, and the
    // unknown kind nothing.
    EXPECT_NE (dynamic_cast<juce::AudioProcessorValueTreeState::Parameter*> (&parameter ("power")), nullptr);
    EXPECT_NE (dynamic_cast<juce::AudioParameterBool*> (&parameter ("host_bypass")), nullptr);
    EXPECT_NE (dynamic_cast<juce::AudioProcessorValueTreeState::Parameter*> (&parameter ("loCut")), nullptr);
    EXPECT_EQ (manager().getParameter ("ghost"), nullptr);

    EXPECT_EQ (parameter ("StartTimeMsID").getName (100), "Start Time Ms");
    EXPECT_EQ (parameter ("StartTimeMsID").getLabel(), " ms");
    EXPECT_EQ (parameter ("loCut").getLabel(), " Hz");

    // Defaults, as plain values.
    EXPECT_EQ (manager().getRawValue ("power"), 1.0f);
    EXPECT_EQ (manager().getRawValue ("host_bypass"), 0.0f);
    EXPECT_EQ (manager().getRawValue ("StartTimeMsID"), 0.0f);
    // Compared with a tolerance, unlike the linear defaults above.
    EXPECT_NEAR (manager().getRawValue ("loCut"), 110.0f, 1.0e-3f);
    EXPECT_EQ (manager().getRawValue ("mode"), 2.0f);

    // Int: the range ends and the default truncate toward zero (-2.7..5.9, 3.9 -> -2..5, 3).
    auto* count = dynamic_cast<juce::AudioParameterInt*> (&parameter ("count"));
    ASSERT_NE (count, nullptr);
    EXPECT_EQ (count->getRange().getStart(), -2);
    EXPECT_EQ (count->getRange().getEnd(), 5);
    EXPECT_EQ (count->get(), 3);

    auto* mode = dynamic_cast<juce::AudioParameterChoice*> (&parameter ("mode"));
    ASSERT_NE (mode, nullptr);
    EXPECT_EQ (mode->choices, juce::StringArray ({ "Alpha", "Beta", "Gamma" }));
    EXPECT_EQ (mode->getIndex(), 2);

    // The Float flags reach the framework.
    auto& colour = parameter ("colorID");
    EXPECT_TRUE (colour.isMetaParameter());
    EXPECT_FALSE (colour.isAutomatable());
    EXPECT_TRUE (colour.isDiscrete());
    EXPECT_EQ (colour.getCategory(), juce::AudioProcessorParameter::inputMeter);
    EXPECT_FALSE (parameter ("power").isMetaParameter());
    EXPECT_TRUE (parameter ("power").isAutomatable());
    EXPECT_FALSE (parameter ("power").isDiscrete());
    EXPECT_EQ (parameter ("power").getCategory(), juce::AudioProcessorParameter::genericParameter);
}

TEST_F (ParameterManagerTest, TextsComeFromTheRecordOrTheDefaults)
{
    auto& power = parameter ("power");
    EXPECT_EQ (power.getText (1.0f, 1), "ON");            // our texts ignore the host's length
    EXPECT_EQ (power.getText (0.0f, 100), "OFF");
    EXPECT_EQ (power.getValueForText ("ON"), 1.0f);
    // Matching is exact, so lower-case "on" falls to the switch's other value, 0.
    EXPECT_EQ (power.getValueForText ("on"), 0.0f);

    auto& start = parameter ("StartTimeMsID");
    EXPECT_EQ (start.getText (start.convertTo0to1 (250.0f), 100), "250");
    // No textToValue in the record: the default reads the leading number.
    EXPECT_NEAR (start.getValueForText ("12.5 ms"), start.convertTo0to1 (12.5f), 1.0e-6f);

    // Neither conversion in the record: one decimal place.
    auto& loCut = parameter ("loCut");
    // The default text has one decimal place, so 110 shows as "110.0".
    EXPECT_EQ (loCut.getText (loCut.convertTo0to1 (110.0f), 100), "110.0");
    ASSERT_NE (manager().getSpec ("loCut"), nullptr);
    // The manager fills the missing conversions into the stored spec, so getSpec shows them as
    // non-null.
    EXPECT_NE (manager().getSpec ("loCut")->valueToText, nullptr);
    EXPECT_NE (manager().getSpec ("loCut")->textToValue, nullptr);

    // Choice defaults: items by index, typed text ignoring case.
    auto& mode = parameter ("mode");
    EXPECT_EQ (mode.getText (mode.convertTo0to1 (1.0f), 100), "Beta");
    EXPECT_EQ (mode.getValueForText ("gamma"), mode.convertTo0to1 (2.0f));
    // An unmatched item gives normalised 0.
    EXPECT_EQ (mode.getValueForText ("Delta"), 0.0f);

    // Bool and Int records get no defaults: the framework's own texts apply.
    EXPECT_EQ (manager().getSpec ("host_bypass")->boolToText, nullptr);
    EXPECT_EQ (manager().getSpec ("count")->intToText, nullptr);
    EXPECT_EQ (parameter ("host_bypass").getText (1.0f, 100), "On");
    EXPECT_EQ (parameter ("count").getText (parameter ("count").convertTo0to1 (4.0f), 100), "4");
}

TEST_F (ParameterManagerTest, FirstDrainRunsEveryCallbackOnceWithTheCurrentValue)
{
    EXPECT_TRUE (recorder.take().empty());   // creating the state reports nothing

    hostSets ("loCut", 894.4f);              // already queued: not queued twice
    recorder.take();

    manager().flushPendingChanges();
    const auto calls = recorder.take();

    // colorID has no callback; the unknown kind has a callback but no parameter, so it reads 0.
    const std::vector<juce::String> expected { "power", "host_bypass", "StartTimeMsID", "loCut", "count", "mode", "ghost" };
    // Order follows registration, not the order of reports: loCut was set before the drain but
    // still comes fourth.
    EXPECT_EQ (idsOf (calls), expected);
    ASSERT_EQ (calls.size(), expected.size());
    EXPECT_EQ (calls[0].value, 1.0f);
    EXPECT_EQ (calls[1].value, 0.0f);
    EXPECT_EQ (calls[2].value, 0.0f);
    // loCut delivers the host's value rather than its default of 110, because the drain reads
    // values at drain time.
    EXPECT_NEAR (calls[3].value, 894.4f, 1.0e-2f);
    // count delivers 3, its truncated default.
    EXPECT_EQ (calls[4].value, 3.0f);
    EXPECT_EQ (calls[5].value, 2.0f);
    EXPECT_EQ (calls[6].value, 0.0f);

    manager().flushPendingChanges();
    // A second drain with nothing reported runs nothing.
    EXPECT_TRUE (recorder.take().empty());

    // prepareToPlay drains too.
    hostSets ("power", 0.0f);
    processor.prepareToPlay (48000.0, 512);
    EXPECT_EQ (idsOf (recorder.take()), std::vector<juce::String> { "power" });
}

TEST_F (ParameterManagerTest, RepeatedChangesReachTheCallbackOnceWithTheLastValue)
{
    drainFirst();

    // Five reports of one id coalesce into a single callback that carries 50.
    for (float v : { 10.0f, 20.0f, 30.0f, 40.0f, 50.0f })
        hostSets ("StartTimeMsID", v);

    manager().flushPendingChanges();
    auto calls = recorder.take();
    ASSERT_EQ (calls.size(), 1u);
    EXPECT_EQ (calls[0].id, "StartTimeMsID");
    EXPECT_EQ (calls[0].value, 50.0f);

    // A, B, A: each once, in order of first report.
    hostSets ("mode", 0.0f);
    hostSets ("power", 0.0f);
    hostSets ("mode", 1.0f);
    manager().flushPendingChanges();
    calls = recorder.take();
    EXPECT_EQ (idsOf (calls), (std::vector<juce::String> { "mode", "power" }));
    EXPECT_EQ (calls[0].value, 1.0f);
}

TEST_F (ParameterManagerTest, SetParameterValueSnapsClampsAndNotifiesWithoutGesture)
{
    // Records the notifications the processor sends to its listeners, counting gesture begins and
    // ends together.
    struct HostListener  : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override  { changes.push_back ({ index, value }); }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override             {}
        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override          { ++gestures; }
        void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override            { ++gestures; }

        std::vector<std::pair<int, float>> changes;
        int gestures = 0;
    };

    drainFirst();
    HostListener host;
    processor.addListener (&host);

    struct Case { const char* id; float value, expected, tolerance; };
    // Each case gives a plain input, the expected stored value and a tolerance: 250.4 snaps to 250
    // by the step of 1, 1000.6 clamps to 1000, and mode 1.4 snaps to index 1.
    const Case cases[] = {
        { "power", 0.0f, 0.0f, 0.0f },
        { "power", 1.7f, 1.0f, 0.0f },          // clamped and snapped
        { "power", -5.0f, 0.0f, 0.0f },
        { "StartTimeMsID", 250.4f, 250.0f, 0.0f },
        { "StartTimeMsID", 1000.6f, 1000.0f, 0.0f },
        { "loCut", 894.4f, 894.4f, 1.0e-2f },   // no step on the log ranges
        { "loCut", 5.0f, 40.0f, 1.0e-3f },
        { "mode", 1.4f, 1.0f, 0.0f },
    };

    for (const auto& c : cases)
    {
        host.changes.clear();
        manager().setParameterValue (c.id, c.value);
        EXPECT_NEAR (manager().getRawValue (c.id), c.expected, c.tolerance) << c.id << " " << c.value;

        // Exactly one notification per set, carrying the parameter's index and its new normalised
        // value.
        ASSERT_EQ (host.changes.size(), 1u) << c.id << " " << c.value;
        EXPECT_EQ (host.changes[0].first, parameter (c.id).getParameterIndex());
        EXPECT_FLOAT_EQ (host.changes[0].second, parameter (c.id).getValue());
    }

    // setParameterValue never wraps its change in a begin/end gesture.
    EXPECT_EQ (host.gestures, 0);

    // Every change was queued like any other; each parameter runs once, with its last value.
    manager().flushPendingChanges();
    const auto calls = recorder.take();
    // power was set three times and StartTimeMsID twice, yet each id appears once, in order of
    // first report, with its last value: power 0 and StartTimeMsID 1000.
    EXPECT_EQ (idsOf (calls), (std::vector<juce::String> { "power", "StartTimeMsID", "loCut", "mode" }));
    EXPECT_EQ (calls[0].value, 0.0f);
    EXPECT_EQ (calls[1].value, 1000.0f);

    // Unknown ids and non-finite values change nothing.
    host.changes.clear();
    manager().setParameterValue ("nope", 1.0f);
    manager().setParameterValue ("power", std::numeric_limits<float>::quiet_NaN());
    manager().setParameterValue ("power", std::numeric_limits<float>::infinity());
    EXPECT_TRUE (host.changes.empty());
    // power stays at the 0 set by its last case.
    EXPECT_EQ (manager().getRawValue ("power"), 0.0f);

    processor.removeListener (&host);
}

TEST_F (ParameterManagerTest, LookupsOfUnknownIds)
{
    EXPECT_EQ (manager().getRawValue ("nope"), 0.0f);
    EXPECT_EQ (manager().getParameter ("nope"), nullptr);
    EXPECT_EQ (manager().getNormalisedValue ("nope"), 0.0f);
    EXPECT_EQ (manager().getSpec ("nope"), nullptr);
    EXPECT_EQ (manager().getRawValue ("Power"), 0.0f);   // ids are case-sensitive

    manager().setParameterValue ("StartTimeMsID", 250.0f);
    EXPECT_NEAR (manager().getNormalisedValue ("StartTimeMsID"), 0.5f, 1.0e-6f);   // sqrt (250 / 1000)
    ASSERT_NE (manager().getSpec ("ghost"), nullptr);   // kept even without a framework parameter
}

TEST_F (ParameterManagerTest, NonFiniteValuesNeverReachACallback)
{
    drainFirst();

    // From a restored state or preset: the framework parses "nan" and "inf".
    auto& state = *manager().getState();
    // Round-trips the state through XML so attribute text can be replaced with "nan" and "inf", as
    // a stored preset could carry.
    auto xml = state.copyState().createXml();
    ASSERT_NE (xml, nullptr);

    for (auto* child : xml->getChildIterator())
    {
        if (child->getStringAttribute ("id") == "StartTimeMsID")  child->setAttribute ("value", "nan");
        if (child->getStringAttribute ("id") == "power")          child->setAttribute ("value", "inf");
    }

    state.replaceState (juce::ValueTree::fromXml (*xml));
    ASSERT_TRUE (std::isnan (manager().getRawValue ("StartTimeMsID")));   // the case exists
    manager().flushPendingChanges();

    // And a host sending a NaN normalised value.
    parameter ("loCut").setValueNotifyingHost (std::numeric_limits<float>::quiet_NaN());
    // The NaN reaches the parameter itself, so the filtering has to happen when the callback is
    // delivered.
    ASSERT_FALSE (std::isfinite (manager().getRawValue ("loCut")));
    manager().flushPendingChanges();

    // Whatever ran across both drains, for any id, received a finite value.
    for (const auto& c : recorder.take())
        EXPECT_TRUE (std::isfinite (c.value)) << c.id;

    // A finite value afterwards is delivered again.
    hostSets ("StartTimeMsID", 100.0f);
    manager().flushPendingChanges();
    const auto calls = recorder.take();
    ASSERT_EQ (calls.size(), 1u);
    EXPECT_EQ (calls[0].value, 100.0f);
}

TEST_F (ParameterManagerTest, AChangeReportedDuringADrainIsDeliveredByTheNextOne)
{
    struct Case { const char* what; bool otherThread; };
    const Case cases[] = { { "from another thread", true }, { "from the draining thread", false } };

    for (const auto& c : cases)
    {
        drainFirst();
        hostSets ("power", 1.0f);
        hostSets ("power", 0.0f);
        // A different value per case, so the second pass cannot pass on the first pass's result.
        const float newStart = c.otherThread ? 123.0f : 456.0f;

        // Runs inside power's callback, while the drain is in progress, and reports a
        // StartTimeMsID change either from a new thread or from this one.
        recorder.onNextCall = [&]
        {
            auto report = [&] { hostSets ("StartTimeMsID", newStart); };

            if (c.otherThread)
                std::thread (report).join();   // finds the lock taken
            else
                report();                      // re-enters the lock on the drain's thread
        };

        manager().flushPendingChanges();
        // The report made during the drain updates the value at once, but the drain that was
        // running does not deliver it.
        EXPECT_EQ (idsOf (recorder.take()), std::vector<juce::String> { "power" }) << c.what;
        EXPECT_EQ (manager().getRawValue ("StartTimeMsID"), newStart);

        // The next drain picks it up exactly once, and a third drain finds nothing.
        manager().flushPendingChanges();
        const auto calls = recorder.take();
        ASSERT_EQ (calls.size(), 1u) << c.what;
        EXPECT_EQ (calls[0].id, "StartTimeMsID");
        EXPECT_EQ (calls[0].value, newStart);

        manager().flushPendingChanges();
        EXPECT_TRUE (recorder.take().empty()) << c.what;
    }
}

TEST_F (ParameterManagerTest, ADrainWhileTheLockIsHeldElsewhereRunsNothing)
{
    drainFirst();
    hostSets ("power", 0.0f);
    hostSets ("mode", 0.0f);

    // Inside the first callback the main thread holds the lock: a drain on
    // another thread must neither wait nor run anything.
    recorder.onNextCall = [&] { std::thread ([&] { manager().flushPendingChanges(); }).join(); };

    manager().flushPendingChanges();
    const auto calls = recorder.take();
    // Both queued ids still arrive, both on this thread, so the nested drain neither ran callbacks
    // nor blocked.
    EXPECT_EQ (idsOf (calls), (std::vector<juce::String> { "power", "mode" }));

    for (const auto& c : calls)
        EXPECT_EQ (c.thread, std::this_thread::get_id());
}

TEST_F (ParameterManagerTest, ConcurrentReportsAndDrainsLoseNothing)
{
    drainFirst();

    // A writer raises the value step by step while this thread drains. The
    // drain reads values at drain time, so what arrives never goes down, and
    // after the writer is done one more drain delivers its last value.
    constexpr int lastValue = 999;
    // Raises StartTimeMsID from 1 to 999 through the host path, racing the drain loop below.
    std::thread writer ([this]
    {
        auto& p = parameter ("StartTimeMsID");

        for (int v = 1; v <= lastValue; ++v)
            p.setValueNotifyingHost (p.convertTo0to1 ((float) v));
    });

    std::vector<Call> calls;

    // A fixed number of drains, whether or not the writer has finished; the delivered values may
    // skip steps.
    for (int i = 0; i < 2000; ++i)
    {
        manager().flushPendingChanges();
        auto some = recorder.take();
        calls.insert (calls.end(), some.begin(), some.end());
    }

    writer.join();
    // This drain after the join catches any value reported after the loop's final drain.
    manager().flushPendingChanges();
    auto rest = recorder.take();
    calls.insert (calls.end(), rest.begin(), rest.end());

    ASSERT_FALSE (calls.empty());
    // Starts at 0, the default, which no delivered value may fall below.
    float previous = 0.0f;

    for (const auto& c : calls)
    {
        EXPECT_EQ (c.id, "StartTimeMsID");
        EXPECT_GE (c.value, previous);
        previous = c.value;
    }

    EXPECT_EQ (calls.back().value, (float) lastValue);
}

TEST (ParameterManagerImmediate, RunsOnTheReportingThreadAndIsNotQueued)
{
    Recorder recorder;
    TestProcessor processor;

    ParamSpec spec;
    spec.id = "now";
    spec.name = "Now";
    spec.range = ParamRanges::linear (0.0f, 10.0f, 1.0f);
    // The test expects changes to go straight to onChange on the reporting thread instead of being
    // queued.
    spec.callImmediately = true;
    spec.onChange = [&recorder] (float v) { recorder.record ("now", v); };

    processor.manager.init ({ spec }, processor, "TEST_STATE");

    processor.manager.flushPendingChanges();   // queued once at creation, like every id
    ASSERT_EQ (recorder.take().size(), 1u);

    std::thread ([&] { processor.manager.setParameterValue ("now", 3.0f); }).join();
    auto calls = recorder.take();
    ASSERT_EQ (calls.size(), 1u);
    EXPECT_EQ (calls[0].value, 3.0f);
    // The callback ran on the thread that set the value, not on the test thread.
    EXPECT_NE (calls[0].thread, std::this_thread::get_id());

    processor.manager.flushPendingChanges();
    // The immediate change left nothing queued.
    EXPECT_TRUE (recorder.take().empty());
}

TEST (ParameterManagerLifetime, NoCallbackRunsDuringDestruction)
{
    Recorder recorder;
    auto processor = std::make_unique<TestProcessor>();
    processor->manager.init (makeRecords (recorder), *processor, "TEST_STATE");
    processor->manager.setParameterValue ("power", 0.0f);   // queued, never drained

    // Destroying the processor with a change still queued must not run that change's callback.
    processor.reset();
    EXPECT_TRUE (recorder.take().empty());
}
