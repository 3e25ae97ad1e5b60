#include "ReverbAPL.h"


#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace
{
struct LineTimes
{
    double allpassAMs, allpassBMs, delayLineMs;
};

// Milliseconds at size factor 1: left lines 0..7, then right lines 8..15.
// The times are mutually detuned; the few repeats are deliberate.
constexpr LineTimes lineTimes[ReverbAPL::numLines] = {
    { 13.309, 23.117, 49.711 }, { 15.193, 27.103, 51.109 }, { 17.707, 31.307, 53.309 }, { 19.709, 31.907, 59.333 },
    { 21.997, 33.107, 63.311 }, { 25.903, 35.107, 69.313 }, { 27.241, 37.307, 71.387 }, { 33.203, 39.301, 75.307 },
    { 15.101, 21.911, 51.307 }, { 17.107, 25.903, 55.313 }, { 19.913, 29.101, 57.301 }, { 21.961, 31.121, 63.311 },
    { 23.719, 31.721, 67.307 }, { 27.701, 31.907, 71.317 }, { 29.917, 33.703, 73.709 }, { 32.051, 35.729, 71.707 },
};
} // namespace

ReverbAPL::ReverbAPL()
{
    for (auto* s : { &inputGainSmoother, &feedbackSmoother })
    {
        s->timeMs = 20.0;
        s->current = 0.0;
        s->updateCoefficient();
    }

    // The LFO phases interleave: left line i at 2i/16 of a turn, right line i at (2i + 1)/16.
    for (int i = 0; i < numLines; ++i)
    {
        auto& line = lines[(size_t) i];
        const auto& t = lineTimes[i];
        line.setTimes (t.allpassAMs, t.allpassBMs, t.delayLineMs);

        const int sixteenths = i < linesPerChannel ? 2 * i : 2 * (i - linesPerChannel) + 1;
        line.setLfoPhaseOffset (sixteenths / 16.0 * AllPass3Detuned<1000>::twoPi);
        line.setLfoRate (0.2);
    }

    setModRate (4.0);
}

void ReverbAPL::prepare (double sampleRate)
{
    // Only the lines restart; the two last outputs that close the rings are
    // cleared by reset, not here.
    for (auto& line : lines)
        line.prepare (sampleRate);

    inputGainSmoother.setSampleRate (sampleRate);
    feedbackSmoother.setSampleRate (sampleRate);
}

void ReverbAPL::processSample (double* left, double* right) noexcept
{
    if (! lines[0].isPrepared())
        return;

    const double fb = feedbackSmoother.nextValue (frozen ? 1.0 : feedback);
    const double g = inputGainSmoother.nextValue (frozen ? 0.0 : 1.0);
    const double xL = *left * g;
    const double xR = *right * g;

    // Each line is fed by its predecessor: the same channel's previous line
    // for odd i, the other channel's for even i, and for i = 0 the other
    // channel's last active line one sample back.
    double outL[linesPerChannel] {}, outR[linesPerChannel] {};
    const int n = activeLines;

    for (int i = 0; i < n; ++i)
    {
        double inL, inR;

        if (i == 0)
        {
            inL = fb * lastOutputRight + xL;
            inR = fb * lastOutputLeft + xR;
        }
        else if (i % 2 == 1)
        {
            inL = fb * outL[i - 1] + xL;
            inR = fb * outR[i - 1] + xR;
        }
        else
        {
            inL = fb * outR[i - 1] + xL;
            inR = fb * outL[i - 1] + xR;
        }

        lines[(size_t) i].processSample (&inL);
        outL[i] = inL;
        lines[(size_t) (linesPerChannel + i)].processSample (&inR);
        outR[i] = inR;
    }

    lastOutputLeft = outL[n - 1];
    lastOutputRight = outR[n - 1];

    double sumL = 0.0, sumR = 0.0;

    for (int i = 0; i < n; ++i)
    {
        sumL += outL[i];
        sumR += outR[i];
    }

    *left = sumL;
    *right = sumR;
}

void ReverbAPL::processBlock (double* left, double* right, int numSamples, const double* modDepth,
                              SweepMemos* sweepMemos) noexcept
{
    if (numSamples <= 0)
        return;

    if (! lines[0].isPrepared())
    {
        if (modDepth != nullptr)
            setModDepth (modDepth[numSamples - 1]);

        return;
    }

    for (int pos = 0; pos < numSamples;)
    {
        const int n = chunkLength (numSamples - pos);

        if (n == 0)
        {
            if (modDepth != nullptr)
                setModDepth (modDepth[pos]);

            processSample (left + pos, right + pos);
            ++pos;
        }
        else
        {
            processChunk (left + pos, right + pos, n, modDepth == nullptr ? nullptr : modDepth + pos, sweepMemos);
            pos += n;
        }
    }
}

int ReverbAPL::chunkLength (int maxSamples) const noexcept
{
    int n = std::min (maxSamples, maxChunk);

    for (int i = 0; i < activeLines; ++i)
    {
        for (const auto* line : { &lines[(size_t) i], &lines[(size_t) (linesPerChannel + i)] })
        {
            if (! line->delaysHold())
                return 0;

            n = std::min (n, (int) line->getRingDelaySamples());
        }
    }

    return n;
}

void ReverbAPL::processChunk (double* left, double* right, int numSamples, const double* modDepth,
                              SweepMemos* sweepMemos) noexcept
{
    const int n = activeLines;

    double inputGain[maxChunk];
    feedbackSmoother.nextValues (frozen ? 1.0 : feedback, ringGain, numSamples);
    inputGainSmoother.nextValues (frozen ? 0.0 : 1.0, inputGain, numSamples);

    for (int k = 0; k < numSamples; ++k)
    {
        dryLeft[k] = left[k] * inputGain[k];
        dryRight[k] = right[k] * inputGain[k];
    }

    if (modDepth != nullptr)
        for (int k = 0; k < numSamples; ++k)
            depthMs[k] = modDepth[k] / 100.0 * 6.0 + 0.5;

    // Every ring trails by at least numSamples, so no output of this stretch
    // depends on its inputs. The outputs are kept by row: left line i in
    // row 2i, right line i in row 2i + 1; their sums, in line order, are the
    // core's output.
    ReverbLine* active[numLines] {};

    for (int i = 0; i < n; ++i)
    {
        active[2 * i] = &lines[(size_t) i];
        active[2 * i + 1] = &lines[(size_t) (linesPerChannel + i)];
    }

    ReverbLine::renderOutputs (active, lineOutput, 2 * n, numSamples, left, right);

    // Line 0 of each channel takes the other channel's last active line one
    // sample back: that line's outputs shifted by one, behind the last output.
    double lastLineBefore[2][maxChunk];

    for (int channel = 0; channel < 2; ++channel)
    {
        const double* last = lineOutput[2 * (n - 1) + 1 - channel];
        lastLineBefore[channel][0] = channel == 0 ? lastOutputRight : lastOutputLeft;
        std::copy (last, last + numSamples - 1, lastLineBefore[channel] + 1);
    }

    lastOutputLeft = lineOutput[2 * (n - 1)][numSamples - 1];
    lastOutputRight = lineOutput[2 * (n - 1) + 1][numSamples - 1];

    // The modulated allpasses of all lines usually stand at one phase and step
    // alike: their phases are stepped once here for every line they match.
    ReverbLine::LineAllPass::LfoPhases lfoPhases;
    lines[0].getAllpassB().computeLfoPhases (lfoPhases, numSamples);

    // Each line takes the ring gain times its predecessor's output plus the
    // dry input: odd lines follow their own channel's previous line, even ones
    // the other channel's.
    for (int i = 0; i < n; ++i)
    {
        for (int channel = 0; channel < 2; ++channel)
        {
            const int fromChannel = i % 2 == 1 ? channel : 1 - channel;
            const double* from = i == 0 ? lastLineBefore[channel] : lineOutput[2 * (i - 1) + fromChannel];
            const AudioDev::AllPassKernels::ChainInput input { ringGain, from, channel == 0 ? dryLeft : dryRight };
            const auto line = (size_t) (channel * linesPerChannel + i);
            lines[line].feedInput (input, numSamples, modDepth == nullptr ? nullptr : depthMs, &lfoPhases,
                                   sweepMemos == nullptr ? nullptr : &(*sweepMemos)[line]);
        }
    }

    // Every allpass holds the last depth, as after setModDepth.
    if (modDepth != nullptr)
        setModDepth (modDepth[numSamples - 1]);
}

void ReverbAPL::setDecay (double ms) noexcept
{
    decayMs = ms;
    updateFeedback();
}

void ReverbAPL::setSize (double newSize) noexcept
{
    size = newSize;
    const double factor = 0.3 * std::pow (5.0, newSize / 100.0);

    for (auto& line : lines)
        line.setSizeFactor (factor);

    updateFeedback();
}

void ReverbAPL::setLowPass (double hz) noexcept
{
    for (auto& line : lines)
        line.setLowPass (hz);
}

void ReverbAPL::setHighPass (double hz) noexcept
{
    for (auto& line : lines)
        line.setHighPass (hz);
}

void ReverbAPL::setModDepth (double depth) noexcept
{
    const double ms = depth / 100.0 * 6.0 + 0.5;

    for (auto& line : lines)
        line.setModDepthMs (ms);
}

void ReverbAPL::setModRate (double rate) noexcept
{
    const double hz = std::pow (25.0, rate / 100.0) * 0.2;

    for (auto& line : lines)
        line.setLfoRate (hz);
}

void ReverbAPL::setFreeze (bool shouldFreeze) noexcept
{
    frozen = shouldFreeze;

    for (auto& line : lines)
        line.setFrozen (shouldFreeze);
}

void ReverbAPL::setActiveLines (int numActive) noexcept
{
    activeLines = std::clamp (numActive, 1, linesPerChannel);
}

void ReverbAPL::updateFeedback() noexcept
{
    const int n = activeLines;
    double leftLoops = 0.0, rightLoops = 0.0;

    for (int i = 0; i < n; ++i)
    {
        leftLoops += lines[(size_t) i].getLoopTimeMs();
        rightLoops += lines[(size_t) (linesPerChannel + i)].getLoopTimeMs();
    }

    const double meanLoopMs = 0.5 * (leftLoops + rightLoops);

    // After decayMs the ring has lost 60 dB. A decay of 0 gives no recirculation;
    // a negative or missing one would give a gain above 1, so it counts as 0.
    if (! (decayMs > 0.0))
    {
        feedback = 0.0;
        return;
    }

    feedback = std::pow (std::pow (0.001, meanLoopMs / decayMs), 1.0 / n);
}

void ReverbAPL::reset() noexcept
{
    for (auto& line : lines)
        line.reset();

    lastOutputLeft = 0.0;
    lastOutputRight = 0.0;
}
