/*
 * Runs a stereo reverb in place, one chunk at a time. The input is transient-shaped, passed
 * through the reverse buffer and a sparkle shelf, blended towards its diffused copy, and fed
 * either to core1 alone or, split by crossover, to core1 and core2. The wet sum is gained and
 * joined by the early path. It is then cleaned in the side, tilted, coloured, widened, ducked by
 * the dry input, pre-delayed and faded in against the dry signal. The constructor fixes defaults,
 * prepare rates every block and bounds the pre-delay, and setDecay and updateColourEq push field
 * values into the cores and filters.
 */
#include "ReverbEngine.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace
{
// Every smoother set up here starts at 0 and glides up to its first target; finalMixSmoother, for
// one, makes the output start fully dry and fade the wet signal in with its 20 ms time.
void setUpSmoother (SmootherGeneric<double>& s, double timeMs) noexcept
{
    s.timeMs = timeMs;
    s.current = 0.0;
    s.updateCoefficient();
}

// The shelf ends flat at 0 dB, 635 Hz and width 1; update runs after each field, so the
// coefficients follow every field set so far.
void setUpShelf (StereoBiquad& shelf, int32_t type) noexcept
{
    shelf.type = type;
    shelf.update();
    shelf.frequency = 635.0;
    shelf.update();
    shelf.width = 1.0;
    shelf.update();
    shelf.gainDb = 0.0;
    shelf.update();
}

// No update is called here; because moving is set, processChunk calls update before each sample it
// filters for as long as the flag stays set.
void setUpSparkle (SmoothedBiquad& shelf) noexcept
{
    shelf.type = BiquadType::highShelf;
    shelf.width = 0.5;
    shelf.frequency = 5000.0;
    shelf.gainDb = 4.5;
    shelf.moving = true;
}

void setUpStereoBiquad (StereoBiquad& filter, int32_t type, double frequency, double width, double gainDb) noexcept
{
    filter.type = type;
    filter.frequency = frequency;
    filter.width = width;
    filter.gainDb = gainDb;
    filter.update();
}

void setUpDetector (DualEnvelopeDetector& detector, double fastAttackMs, double fastReleaseMs,
                    double slowAttackMs, double slowReleaseMs) noexcept
{
    detector.fast.attackMs = fastAttackMs;
    detector.fast.releaseMs = fastReleaseMs;
    detector.slow.attackMs = slowAttackMs;
    detector.slow.releaseMs = slowReleaseMs;

    for (auto* envelope : { &detector.fast, &detector.slow })
    {
        envelope->updateAttack();
        envelope->updateRelease();
    }
}

// The rate is set first, so the update that follows designs the coefficients at the new rate on a
// cleared history.
void prepareStereoBiquad (StereoBiquad& filter, double sampleRate) noexcept
{
    filter.sampleRate = sampleRate;
    filter.clearState();
    filter.update();
}

// Same order as for a single biquad: rate, cleared state, then the redesign.
void prepareBank (CrossoverFilterBank& bank, double sampleRate) noexcept
{
    bank.sampleRate = sampleRate;
    bank.reset();
    bank.update();
}
} // namespace

// 10^(4.2 / 20) ≈ 1.622 is the linear gain applied to the summed core output.
ReverbEngine::ReverbEngine()
    : outputGain (std::pow (10.0, 0.21)) // +4.2 dB
{
    // Both banks get 1000 Hz here, but the loop further down retunes them to 2000 Hz with order 0
    // before the constructor ends.
    lowBand.type = CrossoverFilterBank::lowPass;
    lowBand.frequency = 1000.0;
    lowBand.update();
    highBand.type = CrossoverFilterBank::highPass;
    highBand.frequency = 1000.0;
    highBand.update();

    setUpSmoother (finalMixSmoother, 20.0);
    setUpSmoother (preDelaySmoother, 100.0);
    setUpSmoother (earlyWeightSmoother, 20.0);
    setUpSmoother (diffusionWeightSmoother, 20.0);
    setUpSmoother (sideGainSmoother, 20.0);

    setUpShelf (toneLowShelf, BiquadType::lowShelf);
    setUpShelf (toneHighShelf, BiquadType::highShelf);

    // The tap layout is drawn from the seed again; the same seed gives the same taps.
    tapDelays.randomizeTaps();

    // The ducker acts on the dry input's level: hard knee, 10:1, instant attack,
    // a 10 ms hold, and no smoothing of its settings.
    ducker.ratio = 10.0;
    ducker.kneeFactor = 0.0;
    ducker.setThresholdDb (0.0);
    ducker.smoothing = false;

    inputDiffuser.updateDelayTimes();
    inputDiffuser.setCoefficient (0.7071067811865475);

    // The blocks held outside the signal path.
    setUpStereoBiquad (shelf5k, BiquadType::highShelf, 5000.0, 1.0, -3.0);
    setUpDetector (detectors[0], 0.0, 100.0, 10.0, 100.0);
    setUpDetector (detectors[1], 0.0, 2625.0, 0.0, 131.25);
    setUpStereoBiquad (extraColourBands[0], BiquadType::highPass, 60.0, 0.71, 0.0);
    setUpStereoBiquad (extraColourBands[1], BiquadType::highPass, 60.0, 0.71, 0.0);
    setUpStereoBiquad (extraColourBands[2], BiquadType::lowShelf, 755.0, 1.0, -2.0);
    setUpStereoBiquad (extraColourBands[3], BiquadType::highShelf, 7500.0, 1.0, 2.0);
    smoothedFilter.type = BiquadType::highPass;
    smoothedFilter.width = 0.5;

    // Flat until the owner designs them through updateColourEq.
    for (auto& band : colourEq)
    {
        band.type = BiquadType::peaking;
        band.frequency = 1000.0;
        band.gainDb = 0.0;
        band.width = 1.0;
    }

    core1.setActiveLines (ReverbAPL::linesPerChannel);
    core2.setActiveLines (ReverbAPL::linesPerChannel);

    // 10^(-15 / 20) ≈ 0.178.
    colourInputGain.target = std::pow (10.0, -0.75); // -15 dB

    for (auto* bank : { &lowBand, &highBand })
    {
        bank->frequency = 2000.0;
        bank->order = 0;
        bank->update();
    }

    sideHighPass.setHighPassType();
    sideHighPass.setWidth (0.5);

    setUpSparkle (sparklePre);
    setUpSparkle (sparklePost);
}

// Calls each block's prepare or rate setter for sampleRate. It then derives maxPreDelayMs from the
// left pre-delay buffer, and processChunk clamps the pre-delay target to that value.
void ReverbEngine::prepare (double sampleRate)
{
    finalMixSmoother.setSampleRate (sampleRate);
    preDelaySmoother.setSampleRate (sampleRate);
    transientShaper.prepare (sampleRate);
    preDelayLeft.prepare (sampleRate);
    preDelayRight.prepare (sampleRate);
    core1.prepare (sampleRate);
    core2.prepare (sampleRate);
    shelf5k.sampleRate = sampleRate;
    shelf5k.update();

    for (auto& detector : detectors)
        detector.setSampleRate (sampleRate);

    sideGainSmoother.setSampleRate (sampleRate);

    // The mono blend restarts from 0 at every prepare.
    monoSmoother.sampleRate = sampleRate;
    monoSmoother.timeMs = 20.0;
    monoSmoother.current = 0.0;
    monoSmoother.updateCoefficient();

    for (auto& band : extraColourBands)
        prepareStereoBiquad (band, sampleRate);

    for (auto& band : colourEq)
        prepareStereoBiquad (band, sampleRate);

    colourInputGain.smoother.setSampleRate (sampleRate);
    prepareBank (lowBand, sampleRate);
    prepareBank (highBand, sampleRate);

    for (auto& line : modulatedDelays)
        line.prepare (sampleRate);

    for (auto& line : shortDelays)
        line.prepare (sampleRate);

    sweepFilter.prepare (sampleRate);
    reverseBuffer.prepare (sampleRate);
    ducker.prepare (sampleRate);
    inputDiffuser.prepare (sampleRate);
    prepareStereoBiquad (toneLowShelf, sampleRate);
    prepareStereoBiquad (toneHighShelf, sampleRate);

    for (auto* f : { &earlyLowPassLeft, &earlyHighPassLeft, &earlyLowPassRight, &earlyHighPassRight })
        f->prepare (sampleRate);

    for (auto& shifter : pitchShifters)
        shifter.prepare (sampleRate);

    sideHighPass.setSampleRate (sampleRate);
    sparklePre.prepare (sampleRate);
    sparklePost.prepare (sampleRate);
    smoothedFilter.prepare (sampleRate);
    tapDelays.prepare (sampleRate);
    earlyWeightSmoother.setSampleRate (sampleRate);
    diffusionWeightSmoother.setSampleRate (sampleRate);

    // A longer request (a synced start at a slow tempo) would read beyond the line.
    maxPreDelayMs = std::max (0.0, (double) (preDelayLeft.getBufferSize() - 1) * 1000.0 / sampleRate);
}

// Zeroes the history of the filters, detectors, delay lines, cores, reverse buffer and diffuser;
// settings, rates and smoother positions are left as they are.
void ReverbEngine::reset() noexcept
{
    for (auto& band : colourEq)
        band.clearState();

    for (auto& band : extraColourBands)
        band.clearState();

    shelf5k.clearState();

    for (auto& detector : detectors)
        detector.fast.envelope = detector.slow.envelope = 0.0;

    for (auto& line : modulatedDelays)
        line.reset();

    for (auto& line : shortDelays)
        line.reset();

    sweepFilter.reset();
    lowBand.reset();
    highBand.reset();
    core1.reset();
    core2.reset();
    preDelayLeft.clear();
    preDelayRight.clear();
    reverseBuffer.clear();
    inputDiffuser.clear();
    sideHighPass.channel.clearState();

    for (auto* shelf : { &sparklePre, &sparklePost })
    {
        shelf->left.clearState();
        shelf->right.clearState();
    }
}

// core2 runs at ms x shimmerMultiplier: with a multiplier of 2, a 1500 ms decay gives core2 3000
// ms.
void ReverbEngine::setDecay (double ms) noexcept
{
    decayMs = ms;
    core1.setDecay (ms);
    core2.setDecay (ms * shimmerMultiplier);
}

// Rebuilds the four bands in a fixed order (low shelf, two peaks, high shelf) from the eq arrays;
// edits to those arrays are heard only after this runs.
void ReverbEngine::updateColourEq() noexcept
{
    static constexpr int32_t bandTypes[numColourBands] { BiquadType::lowShelf, BiquadType::peaking,
                                                         BiquadType::peaking, BiquadType::highShelf };

    for (int i = 0; i < numColourBands; ++i)
    {
        auto& band = colourEq[i];
        band.type = bandTypes[i];
        band.frequency = eqFrequency[i];
        // Gains scale by eqAmount: 6 dB at an amount of 0.5 becomes 3 dB, and an amount of 0
        // flattens every band.
        band.gainDb = eqGainDb[i] * eqAmount;
        band.width = eqWidth[i];
        band.update();
    }
}

void ReverbEngine::updateDuckerRelease() noexcept
{
    // The release time comes from both flags together, so this is called again whenever either of
    // them changes.
    ducker.setReleaseMs (DuckerStereo::releaseTimeMs (duckerOn, duckerGentle));
}

void ReverbEngine::processSample (double* left, double* right) noexcept
{
    // A one-sample chunk with no depth array, so the cores get nullptr for modulation.
    processChunk (left, right, 1, nullptr);
}

// Splits the block so that processChunk's local arrays are never overrun. If maxChunk were 32, 100
// samples would run as 32, 32, 32 and 4, and modDepth is offset by the same position so each chunk
// reads its own depths.
void ReverbEngine::processBlock (double* left, double* right, int numSamples, const double* modDepth) noexcept
{
    for (int pos = 0; pos < numSamples; pos += maxChunk)
        processChunk (left + pos, right + pos, std::min (maxChunk, numSamples - pos),
                      modDepth == nullptr ? nullptr : modDepth + pos);
}

// numSamples must not exceed maxChunk, the size of every local array; processBlock keeps to that,
// and processSample passes 1.
void ReverbEngine::processChunk (double* left, double* right, int numSamples, const double* modDepth) noexcept
{
    // Each stage keeps its own state, so running the stages ahead of the cores
    // over the whole stretch, then the cores, then the stages after them gives
    // every stage the same samples in the same order as one sample at a time.
    double xL[maxChunk], xR[maxChunk]; // the engine's input
    double dL[maxChunk], dR[maxChunk]; // diffused
    double aL[maxChunk], aR[maxChunk]; // core 1
    double bL[maxChunk], bR[maxChunk]; // core 2

    // The diffuser and the early path take part only with a synced start and no freeze.
    const double diffusedTarget = startSync && ! frozen ? 1.0 : 0.0;
    // Only dual-band mode without eco uses the crossover and core2; otherwise core1 alone carries
    // the wet signal.
    const bool split = dualBand && ! eco;

    for (int k = 0; k < numSamples; ++k)
    {
        xL[k] = left[k];
        xR[k] = right[k];

        // Transient shaping, then the reverse buffer (which always records).
        const double shape = transientShaper.processSample (xL[k], xR[k]);
        // One gain scales both channels, so shaping leaves the left/right balance alone.
        double uL = xL[k] * shape;
        double uR = xR[k] * shape;
        reverseBuffer.processSample (&uL, &uR, reverse);

        if (sparklePre.moving)
            sparklePre.update();

        uL = sparklePre.left.processSample (uL);
        uR = sparklePre.right.processSample (uR);

        // dL and dR keep the fully diffused copy for the early path after the cores, which uses it
        // whatever the diffusion weight is.
        dL[k] = uL;
        dR[k] = uR;
        inputDiffuser.processSample (&dL[k], &dR[k]);

        // w glides between 0 and 1: at w = 0.25 the core input is 0.75 x dry + 0.25 x diffused, so
        // toggling sync or freeze crossfades rather than switching.
        const double w = diffusionWeightSmoother.nextValue (diffusedTarget);
        const double cL = (1.0 - w) * uL + w * dL[k];
        const double cR = (1.0 - w) * uR + w * dR[k];

        aL[k] = cL;
        aR[k] = cR;

        // Both bands filter the same blended sample, and the high band is sign-flipped before
        // core2; the two core outputs are summed after the cores.
        if (split)
        {
            lowBand.processSample (&aL[k], &aR[k]);
            bL[k] = cL;
            bR[k] = cR;
            highBand.processSample (&bL[k], &bR[k]);
            bL[k] = -bL[k];
            bR[k] = -bR[k];
        }
    }

    // Works in place, so after this aL and aR hold core1's output.
    core1.processBlock (aL, aR, numSamples, modDepth);

    if (split)
        core2.processBlock (bL, bR, numSamples, modDepth);
    else if (modDepth != nullptr)
        core2.setModDepth (modDepth[numSamples - 1]); // idle, but it follows the depth

    for (int k = 0; k < numSamples; ++k)
    {
        // Without the split, bL and bR hold nothing from this chunk, so only aL and aR are read.
        double wetL = split ? aL[k] + bL[k] : aL[k];
        double wetR = split ? aR[k] + bR[k] : aR[k];
        wetL *= outputGain;
        wetR *= outputGain;

        // Early path: the diffused signal, damped and brightened.
        double eL = earlyHighPassLeft.processSample (earlyLowPassLeft.processSample (dL[k]));
        double eR = earlyHighPassRight.processSample (earlyLowPassRight.processSample (dR[k]));

        if (sparklePost.moving)
            sparklePost.update();

        eL = sparklePost.left.processSample (eL);
        eR = sparklePost.right.processSample (eR);

        // e follows the same target as w. At e = 0 the early path adds nothing, but its filters
        // and shelf still run on every sample.
        const double e = earlyWeightSmoother.nextValue (diffusedTarget);
        const double tL = wetL + e * eL;
        const double tR = wetR + e * eR;

        // Side cleanup.
        const double cleanSide = sideHighPass.processSample ((tL - tR) * 0.5);
        const double cleanMid = (tL + tR) * 0.5;
        double L = cleanMid + cleanSide;
        double R = cleanMid - cleanSide;

        // Tone tilt.
        L = toneLowShelf.left.processSample (L);
        R = toneLowShelf.right.processSample (R);
        L = toneHighShelf.left.processSample (L);
        R = toneHighShelf.right.processSample (R);

        // Colour.
        const double colourGain = colourInputGain.nextGain();
        L *= colourGain;
        R *= colourGain;

        // The four bands run in series and stay flat until updateColourEq designs them.
        for (auto& band : colourEq)
        {
            L = band.left.processSample (L);
            R = band.right.processSample (R);
        }

        // Width: side gain, then the blend towards mono.
        const double mid = (L + R) * 0.5;
        // Once settled, a side gain of 0 gives mono and 1 leaves the image as it is. At a gain of
        // 2, L = 1 and R = 0 give mid 0.5 and side 1, so L = 1.5 and R = -0.5.
        const double side = (L - R) * 0.5 * sideGainSmoother.nextValue (sideGain);
        L = mid + side;
        R = mid - side;
        // m = 1 makes both channels the mono sum and m = 0 leaves them; monoSmoother restarts at 0
        // in prepare, so a non-zero monoAmount fades in again after each prepare.
        const double m = monoSmoother.nextValue (monoAmount);
        const double mono = (L + R) * 0.5;
        L = (1.0 - m) * L + m * mono;
        R = (1.0 - m) * R + m * mono;

        // The key is the dry input's mid, taken before transient shaping, so the wet level follows
        // the playing input rather than itself.
        ducker.processSample (&L, &R, (xL[k] + xR[k]) * 0.5);

        // Pre-delay, gliding towards a target the lines can hold.
        double preDelayTarget = preDelayMs;

        if (! (preDelayTarget > 0.0)) // also NaN
            preDelayTarget = 0.0;
        else if (preDelayTarget > maxPreDelayMs)
            preDelayTarget = maxPreDelayMs;

        // The clamped target is glided with the 100 ms smoother, so a change sweeps the delay
        // instead of jumping. A request of 1500 ms against a 999.98 ms bound glides to 999.98.
        const double p = preDelaySmoother.nextValue (preDelayTarget);
        // Both lines get the same delay, which keeps the channels aligned.
        preDelayLeft.setDelayMs (p);
        preDelayRight.setDelayMs (p);
        preDelayLeft.processSample (&L);
        preDelayRight.processSample (&R);

        // a glides from 0 to 1 once and then stays there, so the output fades from the dry input
        // to the processed signal after construction.
        const double a = finalMixSmoother.nextValue (1.0);
        left[k] = (1.0 - a) * xL[k] + a * L;
        right[k] = (1.0 - a) * xR[k] + a * R;
    }
}
