// The 33 host parameters of the processor, in the order hosts see them, with
// their change callbacks. Every callback runs on the audio thread, from the
// parameter manager's drain, and receives the parameter's plain value.

#include "ORMOTemplateAudioProcessor.h"

#include "ParamIds.h"
#include "ParamRanges.h"
#include "ParamText.h"

#include <cmath>

namespace
{
    // The record starts with no conversions and no callback. The manager supplies
    // defaultFloatToText and defaultTextToFloat for any Float conversion left null.
    ParamSpec makeRecord (const char* id, const char* name, const char* label,
                          juce::NormalisableRange<float> range, float defaultValue)
    {
        ParamSpec spec;
        spec.kind = ParamKind::Float;
        spec.id = id;
        spec.name = name;
        spec.label = label;
        spec.range = std::move (range);
        spec.defaultValue = defaultValue;
        return spec;
    }

    /** A 0..1 switch showing offWord / onWord; only the exact on word parses to 1. */
    ParamSpec makeSwitch (const char* id, const char* name, float defaultValue,
                          const char* offWord, const char* onWord)
    {
        // With a step of 1, only 0 and 1 are legal, but switchToText still splits any value it is
        // handed at 0.5.
        auto spec = makeRecord (id, name, "", ParamRanges::linear (0.0f, 1.0f, 1.0f), defaultValue);
        spec.valueToText = ParamText::switchToText (offWord, onWord);
        spec.textToValue = ParamText::switchFromText (onWord);
        return spec;
    }

    /** 0..n-1 in steps of 1, shown and parsed as the words of the list. */
    ParamSpec makeWordList (const char* id, const char* name, float defaultValue, const juce::StringArray& words)
    {
        // The range ends at the last index, so three words give 0..2. Both conversions hold their
        // own copy of the words.
        auto spec = makeRecord (id, name, "", ParamRanges::linear (0.0f, (float) (words.size() - 1), 1.0f), defaultValue);
        spec.valueToText = ParamText::wordListToText (words);
        spec.textToValue = ParamText::wordListFromText (words);
        return spec;
    }

    /** A whole-number range shown as integer text; text parses with the default conversion. */
    ParamSpec makeInteger (const char* id, const char* name, const char* label,
                           float start, float end, float defaultValue)
    {
        // Only valueToText is set, so text input falls to the manager's defaultTextToFloat.
        auto spec = makeRecord (id, name, label, ParamRanges::linear (start, end, 1.0f), defaultValue);
        spec.valueToText = ParamText::integer();
        return spec;
    }

    /** A logarithmic frequency range shown as integer text. */
    ParamSpec makeFrequency (const char* id, const char* name, const char* label,
                             float start, float end, float defaultValue)
    {
        auto spec = makeRecord (id, name, label, ParamRanges::logFrequency (start, end), defaultValue);
        spec.valueToText = ParamText::integer();
        return spec;
    }

    /** A time in whole milliseconds from 0 to end, with centre at half travel. */
    ParamSpec makeMilliseconds (const char* id, const char* name, float end, float centre, float defaultValue)
    {
        auto spec = makeRecord (id, name, " ms", ParamRanges::skewedForCentre (0.0f, end, 1.0f, centre), defaultValue);
        spec.valueToText = ParamText::integer();
        return spec;
    }

    /** A list index from a plain value: truncated toward zero and kept inside the list. */
    int listIndex (float value, int listSize)
    {
        // Examples: 2.9 gives 2, -0.5 truncates to 0, and 7 with a list of 3 gives 2.
        return juce::jlimit (0, listSize - 1, (int) value);
    }

    // The gate threshold's lowest value switches the gate off and reads "OFF".
    constexpr float gateOffThreshold = -60.0f;

    // Nineteen words, so Start Time Sync spans 0..18 and its default of 0 reads "ZERO".
    const juce::StringArray startTimeWords { "ZERO", "1/64", "1/32", "1/16", "1/8", "3/16", "1/4", "5/16",
                                             "3/8", "7/16", "1/2", "9/16", "5/8", "11/16", "3/4", "13/16",
                                             "7/8", "15/16", "1" };

    // Thirty words, so End Time Sync spans 0..29.
    const juce::StringArray endTimeWords { "1/16", "1/8", "3/16", "1/4", "5/16", "3/8", "7/16", "1/2",
                                           "9/16", "5/8", "11/16", "3/4", "13/16", "7/8", "15/16", "1",
                                           "1+1/8", "1+1/4", "1+3/8", "1+1/2", "1+5/8", "1+3/4", "1+7/8", "2",
                                           "2+1/4", "2+1/2", "2+3/4", "3", "3+1/2", "4" };
}

void ORMOTemplateAudioProcessor::fillParameterTable()
{
    // Callbacks that capture engine by reference reach this same effect.engine object.
    auto& engine = effect.engine;

    // add takes the record by value and moves the callback into it. Passing nullptr leaves
    // onChange null, and the drain skips such records.
    auto add = [this] (ParamSpec spec, ParamSpec::OnChange onChange)
    {
        spec.onChange = std::move (onChange);
        paramSpecs.add (std::move (spec));
    };

    add (makeSwitch (ParamIds::power, "Power", 1.0f, "OFF", "ON"),
         [this] (float v)
         {
             // Power and bypass each set their own flag and then call updateCrossfadeTarget.
             powerOn = v > 0.5f;
             updateCrossfadeTarget();
         });

    // The editor reads the theme; no callback.
    {
        auto spec = makeWordList (ParamIds::colorID, "Color", 1.0f, { "DARK", "LIGHT" });
        add (std::move (spec), nullptr);
    }

    add (makeSwitch (ParamIds::lightModeID, "Eco Mode", 0.0f, "ECO OFF", "ECO ON"),
         [this, &engine] (float v)
         {
             const bool eco = v >= 0.5f;
             effect.eco = eco;
             effect.updateQuality();
             engine.eco = eco;
         });

    // The editor reads the help mode; no callback.
    add (makeSwitch (ParamIds::helpModeID, "Help Mode", 0.0f, "HELP OFF", "HELP ON"), nullptr);

    {
        // The framework's own boolean texts apply.
        ParamSpec spec;
        spec.kind = ParamKind::Bool;
        spec.id = ParamIds::host_bypass;
        spec.name = "Bypass";
        spec.defaultValue = 0.0f;

        add (std::move (spec),
             [this] (float v)
             {
                 bypassInProgress = v > 0.5f;
                 updateCrossfadeTarget();
             });
    }

    add (makeWordList (ParamIds::resolution, "Resolution", 1.0f, { "BASIC", "HIGH", "PRISTINE" }),
         [this] (float v)
         {
             // listIndex keeps the resolution index within 0..2 even if the value lies outside the
             // range.
             effect.resolution = listIndex (v, 3);
             effect.updateQuality();
         });

    add (makeWordList (ParamIds::startTimdID, "Start Time Sync", 0.0f, startTimeWords),
         [this] (float v)
         {
             // The clamp uses the same list the words come from, so the index and the displayed
             // word cannot disagree in size.
             effect.startIndex = listIndex (v, startTimeWords.size());
             effect.updateTimes();
         });

    // 0..1000 ms with 250 ms at half travel, and a default of 0 ms.
    add (makeMilliseconds (ParamIds::StartTimeMsID, "Start Time Ms", 1000.0f, 250.0f, 0.0f),
         [this] (float v)
         {
             effect.startMs = (double) v;
             effect.updateTimes();
         });

    add (makeSwitch (ParamIds::startTimeSync, "Start Time Mode", 1.0f, "MS", "SYNC"),
         [this, &engine] (float v)
         {
             // The sync switches test > 0.5, while eco, freeze and others test >= 0.5. For the
             // legal values 0 and 1, both tests read alike.
             const bool sync = v > 0.5f;
             engine.startSync = sync;
             effect.startSync = sync;
             effect.updateTimes();
         });

    // The default of 15 is the sixteenth word, "1".
    add (makeWordList (ParamIds::endTimdID, "End Time Sync", 15.0f, endTimeWords),
         [this] (float v)
         {
             effect.endIndex = listIndex (v, endTimeWords.size());
             effect.updateTimes();
         });

    // 0..10000 ms with 2500 ms at half travel. The default sits exactly at that centre.
    add (makeMilliseconds (ParamIds::EndTimeMsID, "End Time Ms", 10000.0f, 2500.0f, 2500.0f),
         [this] (float v)
         {
             effect.endMs = (double) v;
             effect.updateTimes();
         });

    add (makeSwitch (ParamIds::endTimeSync, "End Time Mode", 1.0f, "MS", "SYNC"),
         [this] (float v)
         {
             effect.endSync = v > 0.5f;
             effect.updateTimes();
         });

    add (makeSwitch (ParamIds::freeze, "Freeze", 0.0f, "OFF", "ON"),
         [&engine] (float v)
         {
             const bool frozen = v >= 0.5f;
             engine.frozen = frozen;
             // Both cores and the engine's flag take the same frozen state.
             engine.core1.setFreeze (frozen);
             engine.core2.setFreeze (frozen);
         });

    add (makeWordList (ParamIds::size, "Size", 2.0f, { "TINY", "SMALL", "MEDIUM", "LARGE", "SPACEY" }),
         [this] (float v)
         {
             // The index times 25: TINY 0, SMALL 25, MEDIUM 50, LARGE 75, SPACEY 100.
             effect.setSize ((double) v * 0.25 * 100.0);
         });

    add (makeFrequency (ParamIds::loCut, "Damping Low", " Hz", 40.0f, 20000.0f, 110.0f),
         [&engine] (float v)
         {
             // One cutoff drives four filters: the high-pass of both cores and of both early
             // paths, left and right.
             const double hz = v;
             engine.core1.setHighPass (hz);
             engine.core2.setHighPass (hz);
             engine.earlyHighPassLeft.setHighPass (hz);
             engine.earlyHighPassRight.setHighPass (hz);
         });

    add (makeFrequency (ParamIds::hiCut, "Damping High", " Hz", 40.0f, 20000.0f, 15000.0f),
         [&engine] (float v)
         {
             const double hz = v;
             engine.core1.setLowPass (hz);
             engine.core2.setLowPass (hz);
             engine.earlyLowPassLeft.setLowPass (hz);
             engine.earlyLowPassRight.setLowPass (hz);
         });

    add (makeInteger (ParamIds::spark, "Sparkle", " %", 0.0f, 100.0f, 50.0f),
         [&engine] (float v)
         {
             // Both sparkle stages are flagged moving before their gain changes.
             engine.sparklePre.moving = true;
             engine.sparklePost.moving = true;

             // 0..100 % maps linearly onto 0..9 dB, so the default of 50 % gives 4.5 dB.
             const double gainDb = (double) v / 100.0 * 9.0;
             engine.sparklePre.gainDb = gainDb;
             engine.sparklePost.gainDb = gainDb;
         });

    {
        // Steps of 1 from -60 to 0 dB. The default of -60 starts with the gate off.
        auto spec = makeRecord (ParamIds::gateThreshold, "Gate Threshold", " db",
                                ParamRanges::linear (-60.0f, 0.0f, 1.0f), -60.0f);

        spec.valueToText = [] (float value, int) -> juce::String
        {
            // Any value that rounds to -60 reads OFF: -59.6 reads "OFF", while -59.4 reads "-59".
            if (juce::roundToInt ((double) value) == (int) gateOffThreshold)
                return "OFF";

            return ParamText::integerText (value);
        };

        // "OFF" must come back as the threshold that shows it (the gate off),
        // not as 0 dB, the strongest gate.
        spec.textToValue = [] (const juce::String& text)
        {
            return text == "OFF" ? gateOffThreshold : defaultTextToFloat (text);
        };

        add (std::move (spec),
             [this] (float v)
             {
                 effect.gate.threshold = (double) v;
                 // The cast truncates toward zero, so any value above -60, even -59.9, turns the
                 // gate on. Only -60 itself leaves it off.
                 effect.gateOn = (int) v > (int) gateOffThreshold;
             });
    }

    add (makeInteger (ParamIds::gateRelease, "Gate Release", " ms", 1.0f, 1000.0f, 200.0f),
         [this] (float v)
         {
             // The release is scaled by 15, so the default of 200 passes 3000.0 to setRelease.
             effect.gate.setRelease ((double) v * 15.0);
         });

    // Fixed gate ballistics: a quick 2 ms attack, a 100 ms hold and 1 dB of
    // hysteresis against chattering around the threshold.
    effect.gate.setAttack (2.0);
    // These fixed settings are applied once, while the table is filled, not from any callback.
    effect.setGateHold (100.0);
    effect.gate.hysteresis = 1.0;

    {
        // -100..100 % in steps of 1, default +15, shown with a sign.
        auto spec = makeRecord (ParamIds::tilt_eq, "Tone", " %", ParamRanges::linear (-100.0f, 100.0f, 1.0f), 15.0f);
        spec.valueToText = ParamText::signedInteger();

        add (std::move (spec),
             [&engine] (float v)
             {
                 // The two shelves get opposite gains. The default of 15 % gives -0.5625 dB low
                 // and +0.5625 dB high, and full tilt gives ±3.75 dB.
                 const double tilt = (double) v / 100.0;
                 engine.toneLowShelf.gainDb = -3.75 * tilt;
                 engine.toneLowShelf.update();
                 engine.toneHighShelf.gainDb = 3.75 * tilt;
                 engine.toneHighShelf.update();
             });
    }

    {
        auto spec = makeRecord (ParamIds::tilt_trans, "Transient", " %", ParamRanges::linear (-100.0f, 100.0f, 1.0f), 0.0f);
        // Positive values read "SUSTAIN +" plus the magnitude and all others read "ATTACK +": 40
        // reads "SUSTAIN +40", and -40 reads "ATTACK +40".
        spec.valueToText = ParamText::prefixedMagnitude ("SUSTAIN +", "ATTACK +");

        add (std::move (spec),
             [&engine] (float v)
             {
                 // Down to -10.8 dB (the factor is held in single precision).
                 const double gainDb = std::abs ((double) v) * 0.01 * (double) -10.8f;

                 // Only one gain is non-zero at a time. At 50 the transient gain is about -5.4 dB
                 // with sustain at 0; at -50 it is the reverse; at 0 both are 0.
                 if (v >= 0.0f)
                 {
                     engine.transientShaper.setTransientGain (gainDb);
                     engine.transientShaper.setSustainGain (0.0);
                 }
                 else
                 {
                     engine.transientShaper.setTransientGain (0.0);
                     engine.transientShaper.setSustainGain (gainDb);
                 }
             });
    }

    {
        // A log range of 20..20000 Hz, default 160, shown as the rounded value with " hz"
        // appended.
        auto spec = makeRecord (ParamIds::cleanSidesParam, "Sides", " hz", ParamRanges::logFrequency (20.0f, 20000.0f), 160.0f);
        spec.valueToText = ParamText::integerWithUnit (" hz");

        add (std::move (spec),
             [&engine] (float v)
             {
                 engine.sideHighPass.frequency = (double) v;
                 engine.sideHighPass.update();
             });
    }

    add (makeInteger (ParamIds::filterCurve, "Smoothing", " %", 0.0f, 100.0f, 70.0f),
         [&engine] (float v)
         {
             // 0..100 % becomes an amount of 0..1, so the default of 70 gives 0.7.
             engine.eqAmount = (double) v / 100.0;
             engine.updateColourEq();
         });

    // The colour equaliser's fixed curve: a low shelf cut at 30 Hz and two
    // peaking cuts in the mids and highs (band 3 keeps the engine's own).
    struct ColourBand { int band; double frequency, gainDb, width; };

    // Bands 0 to 2 are set once here. width is what setColourEqQ receives.
    for (const auto& b : { ColourBand { 0, 30.0, -6.0, 1.0 },
                           ColourBand { 1, 805.0, -2.5, 0.41 },
                           ColourBand { 2, 10145.0, -11.0, 1.0 } })
    {
        effect.setColourEqFrequency (b.band, b.frequency);
        effect.setColourEqGain (b.band, b.gainDb);
        effect.setColourEqQ (b.band, b.width);
    }

    add (makeSwitch (ParamIds::shimmerPower, "Shimmer Power", 1.0f, "OFF", "ON"),
         [this, &engine] (float v)
         {
             // A new core layout starts from silence.
             effect.reset();
             engine.dualBand = v >= 0.5f;
         });

    add (makeWordList (ParamIds::shimmerFreq, "Shimmer Frequency", 1.0f, { "2khz", "4khz", "8khz" }),
         [&engine] (float v)
         {
             // The word index picks the split: 2khz, 4khz and 8khz map to 2000, 4000 and 8000 Hz,
             // and both band filters take that same frequency.
             static constexpr double splitHz[] = { 2000.0, 4000.0, 8000.0 };
             const double hz = splitHz[listIndex (v, 3)];

             engine.lowBand.frequency = hz;
             engine.lowBand.update();
             engine.highBand.frequency = hz;
             engine.highBand.update();
         });

    add (makeWordList (ParamIds::shimmerMultiplier, "Shimmer Multiplier", 1.0f, { "2x", "4x", "6x" }),
         [&engine] (float v)
         {
             static constexpr double multipliers[] = { 2.0, 4.0, 6.0 };
             // Core 1 keeps the engine's decayMs, and core 2 gets it times the multiplier. For
             // example, a decay of 1000 at 4x gives 1000 and 4000.
             const double multiplier = multipliers[listIndex (v, 3)];

             engine.shimmerMultiplier = multiplier;
             const double decayMs = engine.decayMs;
             engine.core1.setDecay (decayMs);
             engine.core2.setDecay (decayMs * multiplier);
         });

    {
        auto spec = makeRecord (ParamIds::width, "Width", " %", ParamRanges::linear (-100.0f, 100.0f, 1.0f), 0.0f);
        spec.valueToText = ParamText::signedInteger();

        add (std::move (spec),
             [&engine] (float v)
             {
                 const double width = v;

                 // Above 0, the side gain is 10^(w/100*4/20), so +100 gives about 1.585 with no
                 // mono. At 0 or below, the side gain is unity and the mono amount is |w|/100, so
                 // -50 gives 0.5.
                 if (width > 0.0)
                 {
                     // Up to +4 dB on the side signal.
                     engine.sideGain = std::pow (10.0, (width / 100.0 * 4.0) / 20.0);
                     engine.monoAmount = 0.0;
                 }
                 else
                 {
                     engine.sideGain = 1.0;
                     engine.monoAmount = std::abs (width) / 100.0;
                 }
             });
    }

    add (makeInteger (ParamIds::ducker, "Ducker", " %", 0.0f, 100.0f, 0.0f),
         [&engine] (float v)
         {
             // Examples: 100 % gives an amount of 75 and a threshold of -36 dB, while 0 % gives 0
             // dB and turns the ducker off. The knee is centred on the threshold, with a width of
             // the threshold times -kneeFactor.
             const double amount = (double) v * 0.75;
             const double thresholdDb = amount / 100.0 * -48.0;   // 0 to -36 dB

             auto& ducker = engine.ducker;
             ducker.thresholdDb = thresholdDb;
             ducker.kneeWidthDb = thresholdDb * ducker.kneeFactor * -1.0;
             ducker.kneeLowDb = thresholdDb - ducker.kneeWidthDb / 2.0;
             ducker.kneeHighDb = thresholdDb + ducker.kneeWidthDb / 2.0;

             engine.duckerOn = amount != 0.0;
             engine.updateDuckerRelease();
         });

    add (makeSwitch (ParamIds::duckerEasy, "Ducker Gentle Mode", 1.0f, "GENTLE OFF", "GENTLE ON"),
         [&engine] (float v)
         {
             // Gentle mode and the amount both end in updateDuckerRelease.
             engine.duckerGentle = v >= 0.5f;
             engine.updateDuckerRelease();
         });

    add (makeSwitch (ParamIds::reverse, "Reverse", 0.0f, "OFF", "ON"),
         [&engine] (float v)
         {
             engine.reverse = v >= 0.5f;
         });

    add (makeInteger (ParamIds::dryWet, "Dry Wet Mix", " %", 0.0f, 100.0f, 50.0f),
         [this] (float v)
         {
             const double mix = v;
             effect.setMix (mix);

             // +2 dB on both paths at an even mix, none at either end.
             const double t = mix < 50.0 ? mix / 50.0 : 1.0 - (mix - 50.0) / 50.0;
             const double makeup = std::pow (10.0, 2.0 * t / 20.0);
             effect.dryMakeup.target = makeup;
             effect.wetMakeup.target = makeup;
         });

    // Read by the preset loader only; no callback.
    add (makeSwitch (ParamIds::wetLock, "Wet Lock Mode", 0.0f, "WET LOCK OFF", "WET LOCK ON"), nullptr);

    add (makeInteger (ParamIds::modDepth, "Modulation", " %", 0.0f, 100.0f, 50.0f),
         [this] (float v)
         {
             // The depth is passed on as the plain 0..100 value, unscaled.
             effect.modDepth = (double) v;
         });

    // The modulation rate is fixed at 3.0 and set once while the table is filled.
    effect.setModRate (3.0);
}
