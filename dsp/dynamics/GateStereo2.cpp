#include "GateStereo2.h"

#include <cmath>
#include <limits>

namespace
{
void initialiseGateSmoother (SmootherGeneric<double>& smoother)
{
    // Starts at 0 so that the first run glides in over 20 ms.
    smoother.timeMs = 20.0;
    smoother.current = 0.0;
    smoother.updateCoefficient();   // previous becomes 1.0
}
} // namespace

GateStereo2::GateStereo2()
{
    follower.sampleRate = 44100.0;
    follower.decayLog = -4.605;
    follower.peakResetValue = 0.0;
    follower.attackMs = 5.0;
    follower.releaseMs = 0.0;
    follower.updateAttack();
    follower.updateRelease();
    setHold (100.0);

    initialiseGateSmoother (thresholdSmoother);
    initialiseGateSmoother (amountSmoother);
}

void GateStereo2::prepare (double sampleRate) noexcept
{
    follower.sampleRate = sampleRate;
    follower.updateAttack();
    follower.updateRelease();
    updateHoldSamples();
    follower.stage = 0;
    follower.holdCounter = 0;
    follower.heldPeak = 0.0;
    follower.holding = false;

    thresholdSmoother.setSampleRate (sampleRate);
    amountSmoother.setSampleRate (sampleRate);
}

void GateStereo2::setAttack (double ms) noexcept
{
    follower.attackMs = ms;
    follower.updateAttack();
}

void GateStereo2::setRelease (double ms) noexcept
{
    follower.releaseMs = ms;
    follower.updateRelease();
}

void GateStereo2::setHold (double ms) noexcept
{
    follower.holdMs = ms;
    updateHoldSamples();
}

void GateStereo2::updateHoldSamples() noexcept
{
    const double samples = follower.holdMs * 0.001 * follower.sampleRate;

    // Kept inside int32 (and NaN made 0) so that the conversion is defined.
    constexpr auto longest = std::numeric_limits<int32_t>::max();

    if (! (samples > 0.0))
        follower.holdSamples = 0;
    else if (samples >= (double) longest)
        follower.holdSamples = longest;
    else
        follower.holdSamples = (int32_t) samples;
}

void GateStereo2::processSample (double& left, double& right) noexcept
{
    double detectorLeft = left, detectorRight = right;
    detectorHook (&detectorLeft, &detectorRight);

    const double level = (std::abs (detectorLeft) + std::abs (detectorRight)) * 0.5;
    const double t = thresholdSmoother.nextValue (threshold);

    // An open gate closes below t - hysteresis, a closed one opens above t.
    // The level in dB serves only that comparison: where the level itself
    // compared with the limit in linear terms settles it, no log10 is taken.
    const double limit = open ? t - hysteresis : t;
    const int side = level < floorAmplitude ? 0 : limitLevel.compare (level, limit);
    bool crosses;

    if (side != 0)
    {
        crosses = open ? side < 0 : side > 0;
    }
    else
    {
        const double levelDb = level < floorAmplitude ? floorDb : 20.0 * std::log10 (level);
        crosses = open ? levelDb < limit : levelDb > limit;
    }

    double g;

    if (open)
    {
        if (crosses)
        {
            g = range;
            open = false;
        }
        else
        {
            g = 0.0;
        }
    }
    else
    {
        if (crosses)
        {
            g = 0.0;
            open = true;
        }
        else
        {
            g = range;
        }
    }

    if (invert)
        g = range - g;

    follower.processSample (g);
    gainDb = g;

    const double lin = gain (gainDb);

    outputHook (&left, &right);

    const double a = amountSmoother.nextValue (amount);
    left = (1.0 - a) * left + a * (lin * left);
    right = (1.0 - a) * right + a * (lin * right);
}

void GateStereo2::detectorHook (double*, double*) {}
void GateStereo2::outputHook (double*, double*) {}
