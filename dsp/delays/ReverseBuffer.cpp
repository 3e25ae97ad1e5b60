#include "ReverseBuffer.h"

#include "HostTempo.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

int32_t ReverseBuffer::beatLength (double newBpm, double rate) noexcept
{
    const double samples = 60000.0 / sanitiseHostTempo (newBpm) / 1000.0 * rate;

    if (! (samples >= 2.0)) // also a NaN rate
        return 2;

    return samples >= (double) maxLength ? maxLength : (int32_t) samples;
}

void ReverseBuffer::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;

    // The longest beat at this rate is the one at the slowest tempo. With room
    // for it, a tempo change on the audio thread resizes within the storage
    // and never allocates.
    const auto longestBeat = (size_t) beatLength (HostTempo::minBpm, sampleRate);

    for (auto* v : { &bufferLeft, &bufferRight, &window, &savedLeft, &savedRight })
        v->reserve (longestBeat);

    bpm = sanitiseHostTempo (bpm);
    length = beatLength (bpm, sampleRate);
    allocate();
    position = 0.0;
}

void ReverseBuffer::setTempo (double newBpm)
{
    newBpm = sanitiseHostTempo (newBpm);

    if (newBpm == bpm)
        return;

    position = 0.0;
    bpm = newBpm;
    length = beatLength (bpm, sampleRate);
    allocate();
}

void ReverseBuffer::allocate()
{
    length = std::clamp (length, (int32_t) 2, maxLength);
    const auto n = (size_t) length;

    // assign keeps the storage when it is already large enough
    for (auto* v : { &bufferLeft, &bufferRight, &savedLeft, &savedRight })
        v->assign (n, 0.0);

    window.resize (n);

    for (int32_t i = 0; i < length; ++i)
        window[(size_t) i] = (1.0 - std::cos (6.283185307179586 * i / (length - 1))) / 2.0;

    if (! (position >= 0.0 && position < (double) length))
        position = 0.0;
}

void ReverseBuffer::clear() noexcept
{
    for (auto* v : { &bufferLeft, &bufferRight, &savedLeft, &savedRight })
        std::fill (v->begin(), v->end(), 0.0);
}

void ReverseBuffer::processSample (double* left, double* right, bool reverse) noexcept
{
    if (window.empty()) // not prepared yet: nothing recorded, nothing to play back
    {
        if (reverse)
            *left = *right = 0.0;

        return;
    }

    const auto i = (size_t) position;
    const double w = window[i];
    const double aL = bufferLeft[i];
    const double aR = bufferRight[i];
    bufferLeft[i] = *left;
    bufferRight[i] = *right;

    position += 1.0;

    if (position >= (double) window.size()) // window.size() == length, kept in step by allocate
        startNextBeat();

    if (reverse)
    {
        *left = aL * w;
        *right = aR * w;
    }
}

void ReverseBuffer::processBlock (double* left, double* right, int numSamples, bool reverse) noexcept
{
    if (window.empty())
    {
        for (int k = 0; k < numSamples; ++k)
            processSample (left + k, right + k, reverse);

        return;
    }

    for (int k = 0; k < numSamples;)
    {
        // Up to the end of the beat: (size_t) position counts up by one per
        // sample until the position reaches the length.
        const auto start = (size_t) position;
        const auto n = (int) std::min ((size_t) (numSamples - k), window.size() - start);
        const double* w = window.data() + start;
        double* recordedLeft = bufferLeft.data() + start;
        double* recordedRight = bufferRight.data() + start;
        double* l = left + k;
        double* r = right + k;

        for (int j = 0; j < n; ++j)
        {
            const double aL = recordedLeft[j];
            const double aR = recordedRight[j];
            recordedLeft[j] = l[j];
            recordedRight[j] = r[j];

            if (reverse)
            {
                l[j] = aL * w[j];
                r[j] = aR * w[j];
            }
        }

        // One step at a time unless the position is a whole number, where
        // adding n at once is exact.
        if (position == (double) start)
            position += (double) n;
        else
            for (int j = 0; j < n; ++j)
                position += 1.0;

        if (position >= (double) window.size())
            startNextBeat();

        k += n;
    }
}

void ReverseBuffer::startNextBeat() noexcept
{
    // The beat is complete: keep it, and lay it out reversed for the next beat.
    position = 0.0;
    std::copy (bufferLeft.begin(), bufferLeft.end(), savedLeft.begin());
    std::copy (bufferRight.begin(), bufferRight.end(), savedRight.begin());
    std::reverse_copy (savedLeft.begin(), savedLeft.end(), bufferLeft.begin());
    std::reverse_copy (savedRight.begin(), savedRight.end(), bufferRight.begin());
}
