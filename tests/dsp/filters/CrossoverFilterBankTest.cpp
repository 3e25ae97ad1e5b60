#include "CrossoverFilterBank.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

namespace
{
void expectSection (const CrossoverSection& s, const CrossoverCoefficients& want, const char* what)
{
    const double tol = 1e-14;
    EXPECT_NEAR (s.b0, want.b0, tol) << what;
    EXPECT_NEAR (s.b1, want.b1, tol) << what;
    EXPECT_NEAR (s.b2, want.b2, tol) << what;
    EXPECT_NEAR (s.a1, want.a1, tol) << what;
    EXPECT_NEAR (s.a2, want.a2, tol) << what;
}

CrossoverFilterBank makeBank (int32_t type, double frequency, int32_t order, double sampleRate)
{
    CrossoverFilterBank bank;
    bank.type = type;
    bank.frequency = frequency;
    bank.order = order;
    bank.sampleRate = sampleRate;
    bank.reset();
    bank.update();
    return bank;
}

/** Response of a copy of the bank to an impulse on the left; the right channel gets silence. */
std::vector<double> impulseResponse (CrossoverFilterBank bank, int n, std::vector<double>* right = nullptr)
{
    std::vector<double> left ((size_t) n);

    for (int i = 0; i < n; ++i)
    {
        double l = i == 0 ? 1.0 : 0.0, r = 0.0;
        bank.processSample (&l, &r);
        left[(size_t) i] = l;

        if (right != nullptr)
            right->push_back (r);
    }

    return left;
}

std::complex<double> responseAt (const std::vector<double>& h, double frequency, double sampleRate)
{
    std::complex<double> sum;
    const double pi = 3.141592653589793;

    for (size_t n = 0; n < h.size(); ++n)
        sum += h[n] * std::polar (1.0, -2.0 * pi * frequency * (double) n / sampleRate);

    return sum;
}
} // namespace

TEST (CrossoverFilterBank, ConstructedAsOneLowPassSectionAt1kHz)
{
    // w = 6.28318530718 x 1000 / 44100 = 0.14247585730566895, Q 0.5:
    // alpha = sin w, h = (1 - alpha) 0.5 / (1 + alpha) + 0.5, c = cos w x h,
    // b0 = b2 = (h - c) / 2, b1 = h - c, a1 = -2c, a2 = (1 - alpha) / (1 + alpha).
    const CrossoverCoefficients want { 0.00443632996273613, 0.00887265992547226, 0.00443632996273613,
                                       -1.733576878999254, 0.7513221988501985 };
    CrossoverFilterBank bank;
    EXPECT_EQ (bank.sampleRate, 44100.0);
    EXPECT_EQ (bank.frequency, 1000.0);
    EXPECT_EQ (bank.type, CrossoverFilterBank::lowPass);
    EXPECT_EQ (bank.order, 0);
    expectSection (bank.sections[0], want, "left");
    expectSection (bank.sections[8], want, "right");

    for (int k : { 1, 2, 7, 9, 15 })
        EXPECT_EQ (bank.sections[k].b0, 0.0) << k;
}

TEST (CrossoverFilterBank, SectionCoefficientsFollowTypeOrderAndFrequency)
{
    struct Case
    {
        const char* name;
        int32_t type, order;
        double frequency, sampleRate;
        int section;
        CrossoverCoefficients want;
    };

    // Same cookbook arithmetic as above, run in a separate script.
    // Order 2 uses q1 = 1 / (2 cos 0.39269908169875) = 0.5411961001462028 for
    // sections 0, 1 and q2 = 1 / (2 cos 1.1780972450962501) = 1.3065629648766215 for 2, 3.
    const Case cases[] = {
        { "LP order 0, 2 kHz @ 48 kHz", 0, 0, 2000.0, 48000.0, 0,
          { 0.013534182630737301, 0.027068365261474603, 0.013534182630737301, -1.5346539759578934, 0.5887907064808425 } },
        { "HP order 0, 2 kHz @ 48 kHz", 1, 0, 2000.0, 48000.0, 0,
          { 0.780861170609684, -1.561722341219368, 0.780861170609684, -1.5346539759578934, 0.5887907064808425 } },
        { "HP order 2, 4 kHz, section 1 (q1)", 1, 2, 4000.0, 48000.0, 1,
          { 0.6382018763206994, -1.2764037526413987, 0.6382018763206994, -1.1847620863375155, 0.3680454189452818 } },
        { "HP order 2, 4 kHz, section 2 (q2)", 1, 2, 4000.0, 48000.0, 2,
          { 0.783161278765519, -1.566322557531038, 0.783161278765519, -1.453865657553691, 0.6787794575083851 } },
        { "HP order 2, 4 kHz, section 3 (q2)", 1, 2, 4000.0, 48000.0, 3,
          { 0.783161278765519, -1.566322557531038, 0.783161278765519, -1.453865657553691, 0.6787794575083851 } },
    };

    for (const auto& c : cases)
    {
        const auto bank = makeBank (c.type, c.frequency, c.order, c.sampleRate);
        expectSection (bank.sections[c.section], c.want, c.name);
        expectSection (bank.sections[8 + c.section], c.want, c.name);
    }
}

TEST (CrossoverFilterBank, FrequencyIsClampedBelowNyquist)
{
    // 8 kHz at 16 kHz is Nyquist itself: a1 = 2, a2 = 1, a marginal filter.
    // Clamped to 0.49 x 16000 = 7840 Hz (values from the same script).
    const auto c = CrossoverFilterBank::designSection (0, 8000.0, 0.5, 16000.0);
    EXPECT_NEAR (c.b0, 0.939990850366988, 1e-14);
    EXPECT_NEAR (c.b1, 1.879981700733976, 1e-14);
    EXPECT_NEAR (c.a1, 1.8781250116353663, 1e-14);
    EXPECT_NEAR (c.a2, 0.8818383898325861, 1e-14);

    // The filter stays stable: its impulse response dies away.
    const auto h = impulseResponse (makeBank (0, 8000.0, 0, 16000.0), 4000);
    EXPECT_LT (std::abs (h.back()), 1e-12);
}

TEST (CrossoverFilterBank, BandsRecombineToFlatMagnitude)
{
    // Linkwitz-Riley: at order 0 (second order) low minus high is allpass, at
    // orders 1..3 low plus high is. Each band is 6 dB down at the split.
    const double sampleRate = 48000.0;
    const int n = 8192;

    for (int32_t order = 0; order <= 3; ++order)
    {
        for (double split : { 2000.0, 4000.0, 8000.0 })
        {
            const auto low = impulseResponse (makeBank (0, split, order, sampleRate), n);
            const auto high = impulseResponse (makeBank (1, split, order, sampleRate), n);
            const double sign = order == 0 ? -1.0 : 1.0;

            std::vector<double> sum ((size_t) n);
            for (size_t i = 0; i < sum.size(); ++i)
                sum[i] = low[i] + sign * high[i];

            for (double f = 20.0; f < 22000.0; f *= 1.25)
                EXPECT_NEAR (std::abs (responseAt (sum, f, sampleRate)), 1.0, 1e-6) << "order " << order << " split " << split << " at " << f;

            EXPECT_NEAR (std::abs (responseAt (low, split, sampleRate)), 0.5, 1e-6) << order;
            EXPECT_NEAR (std::abs (responseAt (high, split, sampleRate)), 0.5, 1e-6) << order;
        }
    }
}

TEST (CrossoverFilterBank, SecondOrderBandsAddedInPhaseCancelAtTheSplit)
{
    // Why the engine inverts the high band: at order 0 the plain sum has a notch.
    const auto low = impulseResponse (makeBank (0, 2000.0, 0, 48000.0), 4096);
    const auto high = impulseResponse (makeBank (1, 2000.0, 0, 48000.0), 4096);
    std::vector<double> sum (low.size());

    for (size_t i = 0; i < sum.size(); ++i)
        sum[i] = low[i] + high[i];

    EXPECT_LT (std::abs (responseAt (sum, 2000.0, 48000.0)), 1e-6);
}

TEST (CrossoverFilterBank, RunsOnly2PowOrderSectionsPerChannel)
{
    auto bank = makeBank (0, 2000.0, 0, 48000.0);
    const auto reference = impulseResponse (bank, 256);

    // Garbage in the sections order 0 does not use changes nothing.
    for (int k : { 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15 })
    {
        bank.sections[k].b0 = 5.0;
        bank.sections[k].a1 = 7.0;
        bank.sections[k].y1 = 3.0;
    }

    std::vector<double> right;
    const auto left = impulseResponse (bank, 256, &right);
    EXPECT_EQ (left, reference);

    // The right channel has its own sections and state: silent in, silent out.
    for (double r : right)
        EXPECT_EQ (r, 0.0);

    // Update at order 1 designs sections 0, 1, 8, 9 and leaves 2 and 10 alone.
    bank.order = 1;
    bank.update();
    EXPECT_NE (bank.sections[1].b0, 5.0);
    EXPECT_NE (bank.sections[9].b0, 5.0);
    EXPECT_EQ (bank.sections[2].b0, 5.0);
    EXPECT_EQ (bank.sections[10].b0, 5.0);
}

TEST (CrossoverFilterBank, RetuningKeepsTheStateAndResetClearsIt)
{
    auto bank = makeBank (1, 2000.0, 1, 48000.0);

    for (int i = 0; i < 100; ++i)
    {
        double l = std::sin (0.1 * i), r = std::cos (0.07 * i);
        bank.processSample (&l, &r);
    }

    const CrossoverSection before = bank.sections[9];
    ASSERT_NE (before.y1, 0.0);

    bank.frequency = 8000.0;
    bank.update();
    EXPECT_EQ (bank.sections[9].x1, before.x1);
    EXPECT_EQ (bank.sections[9].x2, before.x2);
    EXPECT_EQ (bank.sections[9].y1, before.y1);
    EXPECT_EQ (bank.sections[9].y2, before.y2);
    EXPECT_NE (bank.sections[9].b0, before.b0);

    bank.reset();

    for (const auto& s : bank.sections)
    {
        EXPECT_EQ (s.x1, 0.0);
        EXPECT_EQ (s.x2, 0.0);
        EXPECT_EQ (s.y1, 0.0);
        EXPECT_EQ (s.y2, 0.0);
    }

    EXPECT_NE (bank.sections[9].b0, 0.0); // coefficients stay
}
