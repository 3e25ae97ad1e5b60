#pragma once

// What the processor does to the reverb engine, for tests and benchmarks that
// drive it without the processor: the fixed settings it applies once after
// construction, and the parameter change callbacks (v is the plain value).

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

} // namespace effectSettings
