#pragma once

#include "ReverbLine.h"
#include "SmootherGeneric.h"

#include <array>

/** The operations every reverb core offers. Owners hold the concrete core by
    value, so the destructor is protected and not virtual. */
class ReverbApi
{
public:
    virtual void prepare (double sampleRate) = 0;
    virtual void processSample (double* left, double* right) noexcept = 0;
    virtual void setDecay (double ms) noexcept = 0;
    virtual void setSize (double size) noexcept = 0;
    virtual void setLowPass (double hz) noexcept = 0;
    virtual void setHighPass (double hz) noexcept = 0;
    virtual void setModDepth (double depth) noexcept = 0;

protected:
    ~ReverbApi() = default;
};

/** The reverb core: sixteen modulated allpass-and-delay lines, eight per
    channel, of which the first N per channel run. Each line takes the fresh
    input plus the ring gain times its predecessor's output, the predecessor
    switching channel every two lines; the ring gain follows from the decay
    time (RT60) and the mean loop time.

    Input gain and ring gain glide over 20 ms: freezing mutes the input and
    raises the ring gain to 1 while the lines drop their damping, so the tail
    holds. All smoothers start at 0 on construction; the owner calls setSize
    and setDecay before audio runs. */
class ReverbAPL final : public ReverbApi
{
public:
    static constexpr int linesPerChannel = 8;
    static constexpr int numLines = 2 * linesPerChannel;

    ReverbAPL();

    /** Prepares every line (memories and filters restart from silence), then re-rates the smoothers.
        The last outputs that close the rings are kept: call reset as well for a fully silent start. */
    void prepare (double sampleRate) override;

    /** Replaces the pair by the core's output; before prepare the pair stays unchanged. */
    void processSample (double* left, double* right) noexcept override;

    /** The delays of the lines' swept allpasses for a stretch, by line. */
    using SweepMemos = std::array<ReverbLine::LineAllPass::SweepMemo, numLines>;

    /** numSamples calls of processSample, each after setModDepth (modDepth[i])
        when modDepth is given; the same output, computed a block at a time.
        sweepMemos, if given, are shared with another core run over the same
        stretch: where its lines sweep alike (the same settings, LFOs in step)
        the second core takes the first one's delays. */
    void processBlock (double* left, double* right, int numSamples, const double* modDepth,
                       SweepMemos* sweepMemos = nullptr) noexcept;

    /** Decay time (RT60) in ms; recomputes the ring gain. 0 or less gives no recirculation. */
    void setDecay (double ms) noexcept override;
    /** Room size 0..100: every line's delays scale by 0.3 x 5^(size / 100); recomputes the ring gain. */
    void setSize (double newSize) noexcept override;
    /** In-loop low-pass cutoff of every line; filter states stay. */
    void setLowPass (double hz) noexcept override;
    /** In-loop high-pass cutoff of every line; filter states stay. */
    void setHighPass (double hz) noexcept override;
    /** Modulation depth 0..100: every allpass sweeps depth / 100 x 6 + 0.5 ms peak to peak. */
    void setModDepth (double depth) noexcept override;

    /** Modulation rate 0..100: 25^(rate / 100) x 0.2 Hz for every allpass LFO. */
    void setModRate (double rate) noexcept;
    void setFreeze (bool shouldFreeze) noexcept;
    /** Lines run per channel, 1..8 (clamped); call updateFeedback afterwards. */
    void setActiveLines (int numActive) noexcept;
    /** Ring gain per line from decay, target sizes and the number of active lines. */
    void updateFeedback() noexcept;
    /** Silences every memory and filter state; positions, phases, smoothers and settings stay. Safe before prepare. */
    void reset() noexcept;

    int getActiveLines() const noexcept     { return activeLines; }
    bool isFrozen() const noexcept          { return frozen; }
    double getFeedback() const noexcept     { return feedback; }
    double getDecayMs() const noexcept      { return decayMs; }
    double getSize() const noexcept         { return size; }
    /** Lines 0..7 are the left channel, 8..15 the right one. */
    const ReverbLine& getLine (int index) const noexcept     { return lines[(size_t) index]; }

private:
    /** Longest stretch processed line by line. */
    static constexpr int maxChunk = ReverbLine::maxBlock;

    /** How many of the next samples may be processed line by line (at most
        maxSamples): 0 while a delay glides or some ring trails by under a sample. */
    int chunkLength (int maxSamples) const noexcept;
    /** numSamples <= chunkLength samples, a line at a time: every line's outputs
        first, then each line's inputs from its predecessor's outputs. */
    void processChunk (double* left, double* right, int numSamples, const double* modDepth, SweepMemos* sweepMemos) noexcept;

    SmootherGeneric<double> inputGainSmoother;
    SmootherGeneric<double> feedbackSmoother;
    std::array<ReverbLine, numLines> lines;
    int activeLines = linesPerChannel;
    bool frozen = false;
    double lastOutputLeft = 0.0;
    double lastOutputRight = 0.0;
    double feedback = 0.0;
    double decayMs = 1000.0;
    double size = 50.0;

    // Scratch for processChunk.
    double lineOutput[numLines][maxChunk];
    double ringGain[maxChunk];
    double dryLeft[maxChunk], dryRight[maxChunk];
    double depthMs[maxChunk];
};
