#include "ReverbEngine.h"

#include "Lanes.h"
#include "StereoLanes.h"
#include "VectorPath.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace
{
void setUpSmoother (SmootherGeneric<double>& s, double timeMs) noexcept
{
    s.timeMs = timeMs;
    s.current = 0.0;
    s.updateCoefficient();
}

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

void prepareStereoBiquad (StereoBiquad& filter, double sampleRate) noexcept
{
    filter.sampleRate = sampleRate;
    filter.clearState();
    filter.update();
}

void prepareBank (CrossoverFilterBank& bank, double sampleRate) noexcept
{
    bank.sampleRate = sampleRate;
    bank.reset();
    bank.update();
}

/** The four colour bands in series over a stretch of stereo samples, in
    place, as a wavefront: band b works on sample k - b while band 0 takes
    sample k, so the four bands' left and right channels fill two four-lane
    vectors and every step is independent of the others' results within it.
    Lanes 0..7 are band 0 left, band 0 right, band 1 left, ... band 3 right.
    In the first and last three steps some bands have nothing to do; their
    lanes are computed but keep their state. Each lane computes exactly a
    BiquadChannel step. */
struct ColourChain
{
    using Double4 = AudioDev::Lanes::Double4;
    using Mask4 = AudioDev::Lanes::Mask4;
    using Pair = AudioDev::StereoLanes::Pair;

    struct Half
    {
        Double4 b0, b1, b2, a1, a2, x1, x2, y1, y2;

        LUMENFALL_KERNEL Double4 step (Double4 x, Mask4 active) noexcept
        {
            Double4 y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;

            y = AudioDev::Lanes::flushTiny (y); // as in BiquadChannel

            x2 = active ? x1 : x2;
            x1 = active ? x : x1;
            y2 = active ? y1 : y2;
            y1 = active ? y : y1;
            return y;
        }
    };

    static LUMENFALL_KERNEL void run (StereoBiquad* bands, Pair* signal, int numSamples) noexcept
    {
        static_assert (ReverbEngine::numColourBands == 4, "two vectors of four lanes hold four stereo bands");

        Half halves[2];

        for (int h = 0; h < 2; ++h)
        {
            const BiquadChannel* c[4] { &bands[2 * h].left, &bands[2 * h].right, &bands[2 * h + 1].left, &bands[2 * h + 1].right };
            auto& v = halves[h];
            v.b0 = Double4 { c[0]->b0, c[1]->b0, c[2]->b0, c[3]->b0 };
            v.b1 = Double4 { c[0]->b1, c[1]->b1, c[2]->b1, c[3]->b1 };
            v.b2 = Double4 { c[0]->b2, c[1]->b2, c[2]->b2, c[3]->b2 };
            v.a1 = Double4 { c[0]->a1, c[1]->a1, c[2]->a1, c[3]->a1 };
            v.a2 = Double4 { c[0]->a2, c[1]->a2, c[2]->a2, c[3]->a2 };
            v.x1 = Double4 { c[0]->x1, c[1]->x1, c[2]->x1, c[3]->x1 };
            v.x2 = Double4 { c[0]->x2, c[1]->x2, c[2]->x2, c[3]->x2 };
            v.y1 = Double4 { c[0]->y1, c[1]->y1, c[2]->y1, c[3]->y1 };
            v.y2 = Double4 { c[0]->y2, c[1]->y2, c[2]->y2, c[3]->y2 };
        }

        const Mask4 all { -1, -1, -1, -1 };
        Double4 out0 {}, out1 {}; // the previous step's outputs

        for (int t = 0; t < numSamples + 3; ++t)
        {
            const Pair in = t < numSamples ? signal[t] : Pair {};
            const Double4 x0 { in[0], in[1], out0[0], out0[1] };
            const Double4 x1 = __builtin_shuffle (out0, out1, Mask4 { 2, 3, 4, 5 });

            if (t >= 3 && t < numSamples)
            {
                out0 = halves[0].step (x0, all);
                out1 = halves[1].step (x1, all);
            }
            else
            {
                // Band b works on sample t - b, if there is one.
                const auto active = [t, numSamples] (int band) { return t - band >= 0 && t - band < numSamples ? (int64_t) -1 : (int64_t) 0; };
                out0 = halves[0].step (x0, Mask4 { active (0), active (0), active (1), active (1) });
                out1 = halves[1].step (x1, Mask4 { active (2), active (2), active (3), active (3) });
            }

            if (t >= 3)
                signal[t - 3] = Pair { out1[2], out1[3] };
        }

        for (int h = 0; h < 2; ++h)
        {
            BiquadChannel* c[4] { &bands[2 * h].left, &bands[2 * h].right, &bands[2 * h + 1].left, &bands[2 * h + 1].right };
            const auto& v = halves[h];

            for (int lane = 0; lane < 4; ++lane)
            {
                c[lane]->x1 = v.x1[lane];
                c[lane]->x2 = v.x2[lane];
                c[lane]->y1 = v.y1[lane];
                c[lane]->y2 = v.y2[lane];
            }
        }
    }
};
} // namespace

ReverbEngine::ReverbEngine()
    : outputGain (std::pow (10.0, 0.21)) // +4.2 dB
{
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

void ReverbEngine::setDecay (double ms) noexcept
{
    decayMs = ms;
    core1.setDecay (ms);
    core2.setDecay (ms * shimmerMultiplier);
}

void ReverbEngine::updateColourEq() noexcept
{
    static constexpr int32_t bandTypes[numColourBands] { BiquadType::lowShelf, BiquadType::peaking,
                                                         BiquadType::peaking, BiquadType::highShelf };

    for (int i = 0; i < numColourBands; ++i)
    {
        auto& band = colourEq[i];
        band.type = bandTypes[i];
        band.frequency = eqFrequency[i];
        band.gainDb = eqGainDb[i] * eqAmount;
        band.width = eqWidth[i];
        band.update();
    }
}

void ReverbEngine::updateDuckerRelease() noexcept
{
    ducker.setReleaseMs (DuckerStereo::releaseTimeMs (duckerOn, duckerGentle));
}

void ReverbEngine::processSample (double* left, double* right) noexcept
{
    processChunk (left, right, 1, nullptr);
}

void ReverbEngine::processBlock (double* left, double* right, int numSamples, const double* modDepth) noexcept
{
    for (int pos = 0; pos < numSamples; pos += maxChunk)
        processChunk (left + pos, right + pos, std::min (maxChunk, numSamples - pos),
                      modDepth == nullptr ? nullptr : modDepth + pos);
}

void ReverbEngine::processChunk (double* left, double* right, int numSamples, const double* modDepth) noexcept
{
    // The stages' own arithmetic is inlined here, so the AVX2 build of it
    // (three-operand instructions, wider lanes where they apply) pays off.
    AudioDev::VectorPath::run<Chunk> (this, left, right, numSamples, modDepth);
}

struct ReverbEngine::Chunk
{
    static LUMENFALL_KERNEL void run (ReverbEngine* engine, double* left, double* right, int numSamples, const double* modDepth) noexcept
    {
        engine->runChunk (left, right, numSamples, modDepth);
    }
};

void ReverbEngine::runChunk (double* left, double* right, int numSamples, const double* modDepth) noexcept
{
    using AudioDev::StereoLanes::BiquadPair;
    using AudioDev::StereoLanes::FirstOrderPair;
    using AudioDev::StereoLanes::Pair;
    using AudioDev::StereoLanes::pair;
    using AudioDev::StereoLanes::SectionPair;

    // Each stage keeps its own state, so running each stage (or a few of them)
    // over the whole stretch before the next gives every stage the same
    // samples in the same order as one sample at a time. Short loops also let
    // the processor work on several samples at once: each filter depends on
    // its own previous output only. Left and right share the instructions of
    // each stereo filter (StereoLanes.h).
    double xL[maxChunk], xR[maxChunk]; // the engine's input
    double uL[maxChunk], uR[maxChunk]; // shaped, reversed, brightened
    double dL[maxChunk], dR[maxChunk]; // diffused
    double aL[maxChunk], aR[maxChunk]; // core 1
    double bL[maxChunk], bR[maxChunk]; // core 2
    Pair t[maxChunk];                  // the cores' and the early path's sum, then the processed wet signal

    // The diffuser and the early path take part only with a synced start and no freeze.
    const double diffusedTarget = startSync && ! frozen ? 1.0 : 0.0;
    const bool split = dualBand && ! eco;

    // Every smoother's steps for the stretch (each keeps its own state).
    double diffusionWeight[maxChunk], earlyWeight[maxChunk], colourGain[maxChunk];
    double sideGains[maxChunk], monoBlend[maxChunk], preDelays[maxChunk], finalMix[maxChunk];
    diffusionWeightSmoother.nextValues (diffusedTarget, diffusionWeight, numSamples);
    earlyWeightSmoother.nextValues (diffusedTarget, earlyWeight, numSamples);
    colourInputGain.nextGains (colourGain, numSamples);
    sideGainSmoother.nextValues (sideGain, sideGains, numSamples);
    monoSmoother.nextValues (monoAmount, monoBlend, numSamples);

    // The pre-delay glides towards a target the lines can hold.
    double preDelayTarget = preDelayMs;

    if (! (preDelayTarget > 0.0)) // also NaN
        preDelayTarget = 0.0;
    else if (preDelayTarget > maxPreDelayMs)
        preDelayTarget = maxPreDelayMs;

    preDelaySmoother.nextValues (preDelayTarget, preDelays, numSamples);
    finalMixSmoother.nextValues (1.0, finalMix, numSamples);

    // Transient shaping, then the reverse buffer (which always records).
    for (int k = 0; k < numSamples; ++k)
    {
        xL[k] = left[k];
        xR[k] = right[k];
        const double shape = transientShaper.processSample (xL[k], xR[k]);
        uL[k] = xL[k] * shape;
        uR[k] = xR[k] * shape;
    }

    reverseBuffer.processBlock (uL, uR, numSamples, reverse);

    // Sparkle ahead of the diffuser.
    {
        BiquadPair shelf;
        shelf.load (sparklePre.left, sparklePre.right);

        for (int k = 0; k < numSamples; ++k)
        {
            if (sparklePre.moving)
            {
                sparklePre.update();
                shelf.loadCoefficients (sparklePre.left, sparklePre.right);
            }

            const Pair u = shelf.process (pair (uL[k], uR[k]));
            uL[k] = dL[k] = u[0];
            uR[k] = dR[k] = u[1];
        }

        shelf.save (sparklePre.left, sparklePre.right);
    }

    inputDiffuser.processBlock (dL, dR, numSamples);

    // The cores' input: the diffused share, split into bands while core 2 runs.
    for (int k = 0; k < numSamples; ++k)
    {
        const double w = diffusionWeight[k];
        aL[k] = (1.0 - w) * uL[k] + w * dL[k];
        aR[k] = (1.0 - w) * uR[k] + w * dR[k];
    }

    if (split)
    {
        const int sections = lowBand.numSectionsPerChannel();
        constexpr int right0 = CrossoverFilterBank::maxSectionsPerChannel;

        for (int s = 0; s < sections; ++s)
        {
            SectionPair low, high;
            low.load (lowBand.sections[s], lowBand.sections[right0 + s]);
            high.load (highBand.sections[s], highBand.sections[right0 + s]);

            for (int k = 0; k < numSamples; ++k)
            {
                // Section 0 of both banks takes the same input.
                const Pair l = low.process (pair (aL[k], aR[k]));
                const Pair h = high.process (s == 0 ? pair (aL[k], aR[k]) : pair (bL[k], bR[k]));
                aL[k] = l[0];
                aR[k] = l[1];
                bL[k] = h[0];
                bR[k] = h[1];
            }

            low.save (lowBand.sections[s], lowBand.sections[right0 + s]);
            high.save (highBand.sections[s], highBand.sections[right0 + s]);
        }

        for (int k = 0; k < numSamples; ++k)
        {
            bL[k] = -bL[k];
            bR[k] = -bR[k];
        }
    }

    // The cores' lines sweep alike while their settings agree and their LFOs
    // run in step: the second takes the first one's delays.
    core1.processBlock (aL, aR, numSamples, modDepth, &sweepMemos);

    if (split)
        core2.processBlock (bL, bR, numSamples, modDepth, &sweepMemos);
    else if (modDepth != nullptr)
        core2.setModDepth (modDepth[numSamples - 1]); // idle, but it follows the depth

    // The wet sum and the early path: the diffused signal, damped and brightened.
    {
        FirstOrderPair earlyLowPass, earlyHighPass;
        earlyLowPass.load (earlyLowPassLeft, earlyLowPassRight);
        earlyHighPass.load (earlyHighPassLeft, earlyHighPassRight);
        BiquadPair shelf;
        shelf.load (sparklePost.left, sparklePost.right);

        for (int k = 0; k < numSamples; ++k)
        {
            const Pair wet = (split ? pair (aL[k] + bL[k], aR[k] + bR[k]) : pair (aL[k], aR[k])) * outputGain;
            Pair early = earlyHighPass.process (earlyLowPass.process (pair (dL[k], dR[k])));

            if (sparklePost.moving)
            {
                sparklePost.update();
                shelf.loadCoefficients (sparklePost.left, sparklePost.right);
            }

            early = shelf.process (early);
            const double e = earlyWeight[k];
            t[k] = wet + e * early;
        }

        earlyLowPass.save (earlyLowPassLeft, earlyLowPassRight);
        earlyHighPass.save (earlyHighPassLeft, earlyHighPassRight);
        shelf.save (sparklePost.left, sparklePost.right);
    }

    // Side cleanup, then the tone tilt.
    {
        BiquadPair lowShelf, highShelf;
        lowShelf.load (toneLowShelf.left, toneLowShelf.right);
        highShelf.load (toneHighShelf.left, toneHighShelf.right);

        for (int k = 0; k < numSamples; ++k)
        {
            const double tL = t[k][0], tR = t[k][1];
            const double cleanSide = sideHighPass.processSample ((tL - tR) * 0.5);
            const double cleanMid = (tL + tR) * 0.5;
            t[k] = highShelf.process (lowShelf.process (pair (cleanMid + cleanSide, cleanMid - cleanSide)));
        }

        lowShelf.save (toneLowShelf.left, toneLowShelf.right);
        highShelf.save (toneHighShelf.left, toneHighShelf.right);
    }

    // Colour.
    for (int k = 0; k < numSamples; ++k)
        t[k] = t[k] * colourGain[k];

    AudioDev::VectorPath::run<ColourChain> (colourEq, t, numSamples);

    for (int k = 0; k < numSamples; ++k)
    {
        double L = t[k][0], R = t[k][1];

        // Width: side gain, then the blend towards mono.
        const double mid = (L + R) * 0.5;
        const double side = (L - R) * 0.5 * sideGains[k];
        L = mid + side;
        R = mid - side;
        const double m = monoBlend[k];
        const double mono = (L + R) * 0.5;
        L = (1.0 - m) * L + m * mono;
        R = (1.0 - m) * R + m * mono;

        ducker.processSample (&L, &R, (xL[k] + xR[k]) * 0.5);

        // Pre-delay.
        preDelayLeft.setDelayMs (preDelays[k]);
        preDelayRight.setDelayMs (preDelays[k]);
        preDelayLeft.processSample (&L);
        preDelayRight.processSample (&R);

        const double a = finalMix[k];
        left[k] = (1.0 - a) * xL[k] + a * L;
        right[k] = (1.0 - a) * xR[k] + a * R;
    }
}
