#pragma once

#include "SmootherGeneric.h"

namespace AudioDev::Smoothing::detail
{
/** Sets a fresh gain smoother up so that its first step returns exactly 1.0. */
template <typename Smoother>
void initialiseUnityGainSmoother (Smoother& smoother)
{
    smoother.timeMs = 500.0;
    smoother.updateCoefficient();
    smoother.current = 1.0;
    smoother.previous = -1.0;
    smoother.timeMs = 20.0;
    smoother.updateCoefficient();
}
} // namespace AudioDev::Smoothing::detail

/** A linear gain that glides towards its target over 20 ms. */
struct GainRecord
{
    GainRecord()    { AudioDev::Smoothing::detail::initialiseUnityGainSmoother (smoother); }

    /** One step of the smoothed gain; call once per sample. */
    double nextGain() noexcept      { return smoother.nextValue (target); }

    /** numSamples of nextGain into gains. */
    void nextGains (double* gains, int numSamples) noexcept     { smoother.nextValues (target, gains, numSamples); }

    double target = 1.0;
    AudioDev::Smoothing::SmootherGeneric<double> smoother;
};

/** A linear gain whose smoothing can be bypassed. */
struct FlaggedGainRecord
{
    FlaggedGainRecord()    { AudioDev::Smoothing::detail::initialiseUnityGainSmoother (smoother); }

    /** One step of the gain; with smoothing off the target itself, the smoother untouched. */
    double nextGain() noexcept      { return smoothingOn ? smoother.nextValue (target) : target; }

    /** numSamples of nextGain into gains. */
    void nextGains (double* gains, int numSamples) noexcept
    {
        if (smoothingOn)
            smoother.nextValues (target, gains, numSamples);
        else
            for (int i = 0; i < numSamples; ++i)
                gains[i] = target;
    }

    double target = 1.0;
    bool smoothingOn = true;
    SmootherGeneric<double> smoother;
};
