#include "DuckerStereo.h"

#include <algorithm>
#include <cmath>

namespace
{
void setUpSmoother (SmootherGeneric<double>& s, double current) noexcept
{
    s.timeMs = 20.0;
    s.current = current;
    s.updateCoefficient();
}
} // namespace

DuckerStereo::DuckerStereo() noexcept
{
    follower.sampleRate = 44100.0;
    follower.decayLog = -1.00239343;
    follower.attackMs = 0.0;
    follower.releaseMs = releaseTimeMs (false, false);
    follower.updateAttack();
    follower.updateRelease();
    setHoldMs (10.0);

    updateKnee();

    setUpSmoother (ratioSmoother, 1.0);
    setUpSmoother (thresholdSmoother, 0.0);
    setUpSmoother (amountSmoother, 1.0);
}

void DuckerStereo::prepare (double sampleRate) noexcept
{
    follower.sampleRate = sampleRate;
    follower.updateAttack();
    follower.updateRelease();
    follower.holdSamples = (int32_t) (follower.holdMs * 0.001 * sampleRate);
    follower.stage = 0;
    follower.holdCounter = 0;
    follower.heldPeak = 0.0;
    follower.holding = false;

    ratioSmoother.setSampleRate (sampleRate);
    thresholdSmoother.setSampleRate (sampleRate);
    amountSmoother.setSampleRate (sampleRate);
}

void DuckerStereo::setThresholdDb (double dB) noexcept
{
    thresholdDb = dB;
    updateKnee();
}

void DuckerStereo::updateKnee() noexcept
{
    kneeWidthDb = thresholdDb * kneeFactor * -1.0;
    kneeLowDb = thresholdDb - kneeWidthDb / 2.0;
    kneeHighDb = thresholdDb + kneeWidthDb / 2.0;
}

void DuckerStereo::setReleaseMs (double ms) noexcept
{
    follower.releaseMs = ms;
    follower.updateRelease();
}

void DuckerStereo::setHoldMs (double ms) noexcept
{
    follower.holdMs = ms;
    follower.holdSamples = (int32_t) (ms * 0.001 * follower.sampleRate);
}

double DuckerStereo::releaseTimeMs (bool duckerOn, bool gentle) noexcept
{
    const double f = duckerOn ? 1.0 : 0.0;
    const double ms = 10.0 * (f / 100.0) * (f / 100.0) + 80.0;
    return gentle ? ms * 4.0 : ms;
}

void DuckerStereo::processSample (double* left, double* right, double key) noexcept
{
    double detectorLeft = key, detectorRight = key;
    detectorHook (&detectorLeft, &detectorRight, key);

    const double a = (std::abs (detectorLeft) + std::abs (detectorRight)) * 0.5;

    double threshold = thresholdDb;
    double currentRatio = ratio;

    if (smoothing)
    {
        threshold = thresholdSmoother.nextValue (thresholdDb);
        currentRatio = ratioSmoother.nextValue (ratio);
    }

    const double slope = 1.0 - 1.0 / currentRatio;

    // A downward ducker with a hard knee leaves a key that is certainly below
    // the threshold alone whatever its exact level: (threshold - level) x slope
    // is then not negative, and the gain is min (0, that) = 0. Its log10 is
    // skipped there, and the (no-op) hook is handed the threshold, the
    // level's upper bound.
    double levelDb, gainDb;

    if (a >= floorLinear && mode == downward && ! (kneeWidthDb > 0.0) && slope >= 0.0
        && thresholdLevel.compare (a, threshold) < 0)
    {
        levelDb = threshold;
        gainDb = 0.0;
    }
    else
    {
        levelDb = a < floorLinear ? floorDb : 20.0 * std::log10 (a);

        if (kneeWidthDb > 0.0 && kneeLowDb < levelDb && levelDb < kneeHighDb)
        {
            const double over = levelDb - kneeLowDb;
            gainDb = -slope * over * over / (2.0 * kneeWidthDb);
        }
        else
        {
            gainDb = (threshold - levelDb) * slope;
        }

        if (mode == downward)
            gainDb = std::min (0.0, gainDb);
        else if (mode == upward)
            gainDb = std::max (0.0, gainDb);
    }

    gainHook (&gainDb, levelDb);

    if (mode == downward)
    {
        // The follower works on the reduction as a positive number, so its attack
        // is the reduction growing and its hold keeps the deepest reduction.
        double reduction = -gainDb;
        follower.processSample (reduction);
        gainDb = -reduction;
    }
    else
    {
        follower.processSample (gainDb);
    }

    const double lin = gain (gainDb);
    const double v = smoothing ? amountSmoother.nextValue (amount) : amount;

    *left = (1.0 - v) * *left + v * lin * *left;
    *right = (1.0 - v) * *right + v * lin * *right;
}
