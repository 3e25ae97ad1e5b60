#pragma once

// What the processor does to the effect chain, for tests and benchmarks that
// drive the chain without it: the fixed settings it applies once after
// construction, and the parameter change callbacks (v is the plain value).

#include "AudioDevEffect.h"
#include "ReverbEngine.h"

#include <cmath>
#include <initializer_list>

namespace effectSettings
{
struct ColourBand
{
    double hz, dB, width;
};

/** Colour bands 0..2 as the processor sets them; band 3 keeps the engine's own. */
constexpr ColourBand fixedColourBands[3] { { 30.0, -6.0, 1.0 }, { 805.0, -2.5, 0.41 }, { 10145.0, -11.0, 1.0 } };
constexpr double fixedModRate = 3.0;

/** The processor's fixed colour bands and modulation rate, written straight into an engine. */
inline void applyFixedSettings (ReverbEngine& engine)
{
    for (int band = 0; band < 3; ++band)
    {
        engine.eqFrequency[band] = fixedColourBands[band].hz;
        engine.eqGainDb[band] = fixedColourBands[band].dB;
        engine.eqWidth[band] = fixedColourBands[band].width;
    }

    engine.updateColourEq();
    engine.core1.setModRate (fixedModRate);
    engine.core2.setModRate (fixedModRate);
}

/** Everything the processor's constructor sets on the chain besides the parameters. */
inline void applyFixedSettings (AudioDevEffect& fx)
{
    fx.gate.follower.attackMs = 2.0;
    fx.gate.follower.updateAttack();
    fx.setGateHold (100.0);
    fx.gate.hysteresis = 1.0;

    for (int band = 0; band < 3; ++band)
    {
        fx.setColourEqFrequency (band, fixedColourBands[band].hz);
        fx.setColourEqGain (band, fixedColourBands[band].dB);
        fx.setColourEqQ (band, fixedColourBands[band].width);
    }

    fx.setModRate (fixedModRate);
    fx.keepWetAtZeroMix = true;
}

// Parameter callbacks that act on the engine alone.
inline void freeze (ReverbEngine& e, double v)
{
    const bool f = v >= 0.5;
    e.frozen = f;
    e.core1.setFreeze (f);
    e.core2.setFreeze (f);
}

inline void loCut (ReverbEngine& e, double v)
{
    e.core1.setHighPass (v);
    e.core2.setHighPass (v);
    e.earlyHighPassLeft.setHighPass (v);
    e.earlyHighPassRight.setHighPass (v);
}

inline void hiCut (ReverbEngine& e, double v)
{
    e.core1.setLowPass (v);
    e.core2.setLowPass (v);
    e.earlyLowPassLeft.setLowPass (v);
    e.earlyLowPassRight.setLowPass (v);
}

inline void spark (ReverbEngine& e, double v)
{
    for (auto* shelf : { &e.sparklePre, &e.sparklePost })
    {
        shelf->moving = true;
        shelf->gainDb = v / 100.0 * 9.0;
    }
}

inline void tiltEq (ReverbEngine& e, double v)
{
    const double x = v / 100.0;
    e.toneLowShelf.gainDb = -3.75 * x;
    e.toneLowShelf.update();
    e.toneHighShelf.gainDb = 3.75 * x;
    e.toneHighShelf.update();
}

inline void tiltTrans (ReverbEngine& e, double v)
{
    const double g = std::abs (v) * 0.01 * (double) -10.8f;

    if (v >= 0.0)
    {
        e.transientShaper.setTransientGain (g);
        e.transientShaper.setSustainGain (0.0);
    }
    else
    {
        e.transientShaper.setTransientGain (0.0);
        e.transientShaper.setSustainGain (g);
    }
}

inline void cleanSides (ReverbEngine& e, double v)
{
    e.sideHighPass.frequency = v;
    e.sideHighPass.update();
}

inline void filterCurve (ReverbEngine& e, double v)
{
    e.eqAmount = v / 100.0;
    e.updateColourEq();
}

inline void shimmerFreq (ReverbEngine& e, double v)
{
    const double f = (int) v == 0 ? 2000.0 : (int) v == 1 ? 4000.0 : 8000.0;
    e.lowBand.frequency = f;
    e.lowBand.update();
    e.highBand.frequency = f;
    e.highBand.update();
}

inline void shimmerMultiplier (ReverbEngine& e, double v)
{
    const double m = (int) v == 0 ? 2.0 : (int) v == 1 ? 4.0 : 6.0;
    e.shimmerMultiplier = m;
    e.core1.setDecay (e.decayMs);
    e.core2.setDecay (e.decayMs * m);
}

inline void width (ReverbEngine& e, double v)
{
    e.sideGain = v > 0.0 ? std::pow (10.0, v / 100.0 * 4.0 / 20.0) : 1.0;
    e.monoAmount = v < 0.0 ? std::abs (v) / 100.0 : 0.0;
}

inline void ducker (ReverbEngine& e, double v)
{
    const double a = v * 0.75;
    const double t = a / 100.0 * -48.0;
    e.ducker.thresholdDb = t;
    e.ducker.kneeWidthDb = t * e.ducker.kneeFactor * -1.0;
    e.ducker.kneeLowDb = t - e.ducker.kneeWidthDb / 2.0;
    e.ducker.kneeHighDb = t + e.ducker.kneeWidthDb / 2.0;
    e.duckerOn = a != 0.0;
    e.updateDuckerRelease();
}

inline void duckerEasy (ReverbEngine& e, double v)
{
    e.duckerGentle = v >= 0.5;
    e.updateDuckerRelease();
}

inline void reverse (ReverbEngine& e, double v)     { e.reverse = v >= 0.5; }

// Parameter callbacks that act on the whole chain.
inline void lightMode (AudioDevEffect& fx, double v)
{
    fx.eco = v >= 0.5;
    fx.updateQuality();
    fx.engine.eco = v >= 0.5;
}

inline void resolution (AudioDevEffect& fx, double v)   { fx.resolution = (int) v; fx.updateQuality(); }
inline void startIndex (AudioDevEffect& fx, double v)   { fx.startIndex = (int) v; fx.updateTimes(); }
inline void startMs (AudioDevEffect& fx, double v)      { fx.startMs = v; fx.updateTimes(); }
inline void endIndex (AudioDevEffect& fx, double v)     { fx.endIndex = (int) v; fx.updateTimes(); }
inline void endMs (AudioDevEffect& fx, double v)        { fx.endMs = v; fx.updateTimes(); }
inline void endTimeSync (AudioDevEffect& fx, double v)  { fx.endSync = v > 0.5; fx.updateTimes(); }
inline void size (AudioDevEffect& fx, double v)         { fx.setSize (v * 0.25 * 100.0); }

inline void startTimeSync (AudioDevEffect& fx, double v)
{
    fx.engine.startSync = v > 0.5;
    fx.startSync = v > 0.5;
    fx.updateTimes();
}

inline void gateThreshold (AudioDevEffect& fx, double v)
{
    fx.gate.threshold = v;
    fx.gateOn = (int) v > -60;
}

inline void gateRelease (AudioDevEffect& fx, double v)
{
    fx.gate.follower.releaseMs = v * 15.0;
    fx.gate.follower.updateRelease();
}

inline void shimmerPower (AudioDevEffect& fx, double v)
{
    fx.reset();
    fx.engine.dualBand = v >= 0.5;
}

inline void dryWet (AudioDevEffect& fx, double v)
{
    fx.setMix (v);
    const double t = v < 50.0 ? v / 50.0 : 1.0 - (v - 50.0) / 50.0;
    fx.dryMakeup.target = fx.wetMakeup.target = std::pow (10.0, 2.0 * t / 20.0);
}

inline void modDepth (AudioDevEffect& fx, double v)     { fx.modDepth = v; }

/** An engine set up as a running chain has it: size 50 and 50 % modulation depth on both
    cores, the default damping, sparkle, tone, transient, sides and smoothing, the split
    at 4 kHz with core 2 decaying twice as long, and the gentle ducker. */
inline void applyRunningSettings (ReverbEngine& e)
{
    e.core1.setSize (50.0);
    e.core2.setSize (50.0);
    e.core1.setModDepth (50.0);
    e.core2.setModDepth (50.0);
    loCut (e, 110.0);
    hiCut (e, 15000.0);
    spark (e, 50.0);
    tiltEq (e, 15.0);
    tiltTrans (e, 0.0);
    cleanSides (e, 160.0);
    filterCurve (e, 70.0);
    shimmerFreq (e, 1.0);
    shimmerMultiplier (e, 0.0);
    duckerEasy (e, 1.0);
}

/** The first drain of parameter changes: every callback once with its parameter's default, in registration order. */
inline void applyDefaults (AudioDevEffect& fx)
{
    auto& e = fx.engine;
    lightMode (fx, 0.0);
    resolution (fx, 1.0);
    startIndex (fx, 0.0);
    startMs (fx, 0.0);
    startTimeSync (fx, 1.0);
    endIndex (fx, 15.0);
    endMs (fx, 2500.0);
    endTimeSync (fx, 1.0);
    freeze (e, 0.0);
    size (fx, 2.0);
    loCut (e, 110.0);
    hiCut (e, 15000.0);
    spark (e, 50.0);
    gateThreshold (fx, -60.0);
    gateRelease (fx, 200.0);
    tiltEq (e, 15.0);
    tiltTrans (e, 0.0);
    cleanSides (e, 160.0);
    filterCurve (e, 70.0);
    shimmerPower (fx, 1.0);
    shimmerFreq (e, 1.0);
    shimmerMultiplier (e, 1.0);
    width (e, 0.0);
    ducker (e, 0.0);
    duckerEasy (e, 1.0);
    reverse (e, 0.0);
    dryWet (fx, 50.0);
    modDepth (fx, 50.0);
}

/** "PRISTINE", shimmer on, and every other stage doing work: gate, ducker,
    reverse, transient shaping, width, sparkle and a pre-delay. */
inline void applyEveryStageAtWork (AudioDevEffect& fx)
{
    auto& e = fx.engine;
    resolution (fx, 2.0);
    shimmerPower (fx, 1.0);
    shimmerMultiplier (e, 2.0);
    startIndex (fx, 4.0);
    endIndex (fx, 29.0);
    gateThreshold (fx, -50.0);
    ducker (e, 100.0);
    reverse (e, 1.0);
    tiltTrans (e, 60.0);
    width (e, -40.0);
    spark (e, 100.0);
    modDepth (fx, 100.0);
}

/** A chain as the processor leaves it before its first block: fixed settings, then the defaults. */
inline void applyFixedSettingsAndDefaults (AudioDevEffect& fx)
{
    applyFixedSettings (fx);
    applyDefaults (fx);
}
} // namespace effectSettings
