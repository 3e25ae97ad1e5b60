#pragma once

// The effect-chain settings the benchmarks and the profiling tool run.

#include "AudioDevEffect.h"
#include "EffectSettings.h"

namespace benchSettings
{
/** The parameter defaults, as the processor leaves the chain after its first drain. */
inline void defaults (AudioDevEffect&) {}

/** "PRISTINE", shimmer on, and every other stage doing work: gate, ducker,
    reverse, transient shaping, width, sparkle and a pre-delay. */
inline void heaviest (AudioDevEffect& effect)
{
    namespace fx = effectSettings;
    auto& e = effect.engine;
    fx::resolution (effect, 2.0);
    fx::shimmerPower (effect, 1.0);
    fx::shimmerMultiplier (e, 2.0);
    fx::startIndex (effect, 4.0);
    fx::endIndex (effect, 29.0);
    fx::gateThreshold (effect, -50.0);
    fx::ducker (e, 100.0);
    fx::reverse (e, 1.0);
    fx::tiltTrans (e, 60.0);
    fx::width (e, -40.0);
    fx::spark (e, 100.0);
    fx::modDepth (effect, 100.0);
}
} // namespace benchSettings
