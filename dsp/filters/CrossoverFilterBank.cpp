/*
 * Builds one side of a band split as per-channel cascades of sections at one frequency. sectionQs
 * picks each section's Q for the order, and designSection turns each Q into coefficients. update
 * writes the same design into left slots 0.. and right slots 8.., and processSample runs each
 * channel serially through its first numSectionsPerChannel sections.
 */
#include "CrossoverFilterBank.h"

#include <algorithm>
#include <cmath>

namespace
{
// Linkwitz-Riley Q values: the Butterworth Q of each pole pair, each used twice.
// The angles are pi/8, 3pi/8 and k pi/16 for k = 1, 3, 5, 7.
double butterworthQ (double angle) noexcept    { return 1.0 / (2.0 * std::cos (angle)); }

// Writes only the first 2^order entries. For example, order 2 gives Q about 0.541 and 1.307, each
// twice.
void sectionQs (int32_t order, double* qs) noexcept
{
    switch (order)
    {
        case 0:
            qs[0] = 0.5;
            break;

        case 1:
            qs[0] = qs[1] = 0.7071067811865476;
            break;

        case 2:
            qs[0] = qs[1] = butterworthQ (0.39269908169875);
            qs[2] = qs[3] = butterworthQ (1.1780972450962501);
            break;

        // Reached for order 3, since update clamps larger orders before calling.
        default:
            for (int k = 0; k < 4; ++k)
                qs[2 * k] = qs[2 * k + 1] = butterworthQ ((2 * k + 1) * 0.196349540849375);
            break;
    }
}
} // namespace

CrossoverFilterBank::CrossoverFilterBank() noexcept
{
    update();
}

CrossoverCoefficients CrossoverFilterBank::designSection (int sectionType, double sectionFrequency,
                                                          double q, double rate) noexcept
{
    // At or above Nyquist the section loses its stability; 0.49 leaves every
    // split frequency unchanged from 32 kHz up.
    sectionFrequency = std::min (sectionFrequency, 0.49 * rate);

    const double w = 6.28318530718 * sectionFrequency / rate;
    const double alpha = std::sin (w) / (2.0 * q);
    // Every coefficient is pre-divided by 1 + alpha, so the section runs with a0 = 1.
    const double h = (1.0 - alpha) * 0.5 / (1.0 + alpha) + 0.5; // 1 / (1 + alpha)
    const double c = std::cos (w) * h;

    CrossoverCoefficients result;

    if (sectionType == highPass)
    {
        result.b0 = result.b2 = (h + c) / 2.0;
        result.b1 = -(h + c);
    }
    else
    {
        result.b0 = result.b2 = (h - c) / 2.0;
        result.b1 = h - c;
    }

    result.a1 = -2.0 * c;
    result.a2 = (1.0 - alpha) / (1.0 + alpha);
    return result;
}

int32_t CrossoverFilterBank::numSectionsPerChannel() const noexcept
{
    // Order 0 gives 1 section and order 3 gives 8. Out-of-range orders clamp, so -2 gives 1 and 5
    // gives 8.
    return 1 << std::clamp (order, (int32_t) 0, maxOrder);
}

void CrossoverFilterBank::update() noexcept
{
    // Zero-filled so that unused entries are defined; only the first n are read.
    double qs[maxSectionsPerChannel] {};
    sectionQs (std::clamp (order, (int32_t) 0, maxOrder), qs);

    const int32_t n = numSectionsPerChannel();

    for (int32_t k = 0; k < n; ++k)
    {
        const auto c = designSection (type, frequency, qs[k], sampleRate);
        sections[k].setCoefficients (c);
        sections[maxSectionsPerChannel + k].setCoefficients (c);
    }
}

void CrossoverFilterBank::processSample (double* left, double* right) noexcept
{
    const int32_t n = numSectionsPerChannel();
    double l = *left, r = *right;

    for (int32_t k = 0; k < n; ++k)
        l = sections[k].processSample (l);

    for (int32_t k = 0; k < n; ++k)
        r = sections[maxSectionsPerChannel + k].processSample (r);

    *left = l;
    *right = r;
}

void CrossoverFilterBank::reset() noexcept
{
    // Also zeroes sections beyond the current order, so raising the order later starts them from
    // zero state.
    for (auto& s : sections)
        s.x1 = s.x2 = s.y1 = s.y2 = 0.0;
}
