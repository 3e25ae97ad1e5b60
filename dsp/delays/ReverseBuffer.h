#pragma once

#include <cstdint>
#include <vector>

/** Records a stereo signal beat by beat and can replay each finished beat
    backwards under a Hann window, one beat late.

    Recording never stops. At position i of a beat the reversed output is the
    sample recorded at position length - 1 - i of the beat before, so switching
    reverse on takes effect at once. The buffer is one beat long at the host
    tempo. prepare makes room for one beat at the slowest tempo, so a tempo
    change on the audio thread only resizes the arrays within that room. */
struct ReverseBuffer
{
    /** Upper bound of length: one beat at 20 BPM at 768 kHz. */
    static constexpr int32_t maxLength = 3 * 768000;

    /** Samples in one beat, (int) (60000 / bpm / 1000 x sampleRate), after
        sanitiseHostTempo; never below 2 (the window needs two points) nor above maxLength. */
    static int32_t beatLength (double bpm, double sampleRate) noexcept;

    /** Stores the rate, reserves room for one beat at the slowest tempo,
        sizes the buffer for the current tempo and rewinds. Allocates. */
    void prepare (double newSampleRate);

    /** Sanitises the tempo; only when it differs from bpm: rewinds, stores it
        and recreates the arrays for the new length (contents lost). After
        prepare this allocates nothing. The same tempo again changes nothing. */
    void setTempo (double newBpm);

    /** (Re)creates the arrays with length elements: audio zeroed, window filled.
        A length outside 2..maxLength is clamped first. Allocates only beyond
        the room reserved by prepare. */
    void allocate();

    /** Zeroes the recorded audio; the window and the position stay. Safe before prepare. */
    void clear() noexcept;

    /** Records (left, right); with reverse on replaces them by the windowed
        reversed previous beat, otherwise leaves them unchanged. */
    void processSample (double* left, double* right, bool reverse) noexcept;

    /** numSamples of processSample on left[i] and right[i] (separate arrays). */
    void processBlock (double* left, double* right, int numSamples, bool reverse) noexcept;

    double sampleRate = 44100.0;
    /** Tempo the length was computed for. */
    double bpm = 120.0;
    /** Samples per beat; 0 until the first prepare. */
    int32_t length = 0;
    std::vector<double> bufferLeft, bufferRight;
    /** Hann window over one beat, 0 at both ends. */
    std::vector<double> window;
    /** Copy of the finished beat. */
    std::vector<double> savedLeft, savedRight;
    /** Current index, advanced by 1 per sample. */
    double position = 0.0;

private:
    /** Keeps the finished beat and lays it out reversed; the position restarts. */
    void startNextBeat() noexcept;
};
