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
inline void heaviest (AudioDevEffect& effect)    { effectSettings::applyEveryStageAtWork (effect); }
} // namespace benchSettings
