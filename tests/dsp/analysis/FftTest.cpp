/*
 * Compares the Fft and RealFft transforms with a direct DFT, using the positive exponent and
 * computed in long double. Random inputs with fixed seeds make every run repeat. It checks the
 * twiddle and bit-reversal tables, that each radix-2 stage matches a plain butterfly loop bit for
 * bit on both vector paths, and the real 1024 forward and 2048 forward and inverse transforms,
 * including the scaling by 2/M and a round trip. It ends with the values of WindowSet2048's
 * windows and with how applyWindow2048 clamps the selected index.
 */
#include "Fft.h"
#include "VectorPath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <random>
#include <vector>

namespace
{
struct Spectrum
{
    // Real and imaginary parts of a reference spectrum, indexed by bin.
    std::vector<double> re, im;
};

/** Direct transform with the positive exponent, X[k] = scale x sum x[n] e^(+2 pi i n k / N),
    evaluated in long double with the angle reduced exactly (n k mod N). */
Spectrum directDft (const std::vector<double>& xRe, const std::vector<double>& xIm, long double scale)
{
    const size_t n = xRe.size();
    const long double twoPi = 6.283185307179586476925286766559L;
    Spectrum out { std::vector<double> (n), std::vector<double> (n) };

    for (size_t k = 0; k < n; ++k)
    {
        long double sumRe = 0, sumIm = 0;
        for (size_t t = 0; t < n; ++t)
        {
            // Reducing t k modulo n keeps the angle below 2 pi, so large products such as 2047 x
            // 2047 lose no precision in cos and sin.
            const long double angle = twoPi * (long double) ((t * k) % n) / (long double) n;
            const long double c = std::cos (angle), s = std::sin (angle);
            sumRe += xRe[t] * c - xIm[t] * s;
            sumIm += xRe[t] * s + xIm[t] * c;
        }
        // The scale is applied once, to the long double sums, before rounding to double.
        out.re[k] = (double) (sumRe * scale);
        out.im[k] = (double) (sumIm * scale);
    }
    return out;
}

std::vector<double> randomSignal (size_t n, unsigned seed)
{
    std::mt19937 rng (seed);
    std::uniform_real_distribution<double> dist (-1.0, 1.0);
    std::vector<double> x (n);
    for (auto& v : x)
        v = dist (rng);
    return x;
}

double maxError (const Spectrum& expected, const std::vector<double>& re, const std::vector<double>& im)
{
    double worst = 0.0;
    for (size_t k = 0; k < re.size(); ++k)
        worst = std::max ({ worst, std::abs (re[k] - expected.re[k]), std::abs (im[k] - expected.im[k]) });
    return worst;
}

template <int M>
void checkRealForwardAgainstDirectDft()
{
    auto fft = std::make_unique<RealFft<M>>();
    const auto x = randomSignal (M, 1234u + M);

    // im is filled with 99, and the reference uses zeros, so any use of im's input would show as
    // an error.
    std::vector<double> re = x, im (M, 99.0); // the forward transform ignores what im holds
    fft->forward (re.data(), im.data());

    // The real forward is expected to equal the positive-exponent DFT scaled by 2/M, for example
    // 2/1024 = 1/512.
    const auto expected = directDft (x, std::vector<double> (M, 0.0), 2.0L / M);
    EXPECT_LT (maxError (expected, re, im), 1e-12) << "M = " << M;
}

template <int N>
void checkComplexAgainstDirectDft()
{
    auto fft = std::make_unique<Fft<N>>();
    const auto xRe = randomSignal (N, 7u + N), xIm = randomSignal (N, 11u + N);

    auto re = xRe, im = xIm;
    fft->complexTransform (re.data(), im.data());

    // complexTransform has no scale, so its larger bins get the looser 1e-11 bound.
    const auto expected = directDft (xRe, xIm, 1.0L); // unscaled
    EXPECT_LT (maxError (expected, re, im), 1e-11) << "N = " << N;
}
} // namespace

TEST (Fft, TablesHoldTwiddlesAndBitReversal)
{
    auto fft = std::make_unique<Fft<512>>();
    EXPECT_EQ (fft->log2N, 9);
    EXPECT_EQ (fft->cosTable[0], 1.0);
    EXPECT_EQ (fft->sinTable[0], 0.0);
    // cosTable[k] and sinTable[k] hold the angle 2 pi k / N: 128 / 512 is a quarter turn. The sine
    // is positive, as the positive exponent needs.
    EXPECT_NEAR (fft->cosTable[128], 0.0, 1e-16);  // angle pi / 2
    EXPECT_NEAR (fft->sinTable[128], 1.0, 1e-16);
    // Bits reversed over log2N = 9 bits.
    EXPECT_EQ (fft->bitReverse[1], 256);            // 000000001 -> 100000000
    EXPECT_EQ (fft->bitReverse[6], 192);            // 000000110 -> 011000000
    EXPECT_EQ (fft->bitReverse[511], 511);

    EXPECT_EQ (std::make_unique<Fft<1024>>()->log2N, 10);
    EXPECT_EQ (std::make_unique<Fft<2048>>()->log2N, 11);
}

namespace
{
/** Every stage of an N-point transform, each butterfly as written:
    u + i v = bottom x (c + i s) with the twiddle of k x (N >> stage), then
    bottom = top - (u + i v) and top = top + (u + i v), on both vector paths;
    the bits must be those of the plain loop. */
template <int N>
void checkStagesButterflyByButterfly()
{
    auto fft = std::make_unique<Fft<N>>();

    for (bool wide : { false, true })
    {
        // The wide path is skipped where it is unavailable, so the scalar path is always tested.
        if (wide && ! AudioDev::VectorPath::wideAvailable())
            continue;

        // The path switch is global. It is set back to true after the loop, whatever the last
        // iteration chose.
        AudioDev::VectorPath::allowWide (wide);

        for (int stage = 1; stage <= fft->log2N; ++stage)
        {
            auto re = randomSignal (N, 31u + (unsigned) stage), im = randomSignal (N, 37u + (unsigned) stage);
            auto expectedRe = re, expectedIm = im;
            // half is the butterfly span: 1 at stage 1 and N / 2 at the last stage. The twiddle
            // step N >> stage goes from N / 2 down to 1.
            const int half = 1 << (stage - 1);

            for (int group = 0; group < N; group += 2 * half)
            {
                for (int k = 0; k < half; ++k)
                {
                    // Example, N = 512, stage 3: half = 4, step 64, so k = 2 uses index 128, the
                    // quarter-turn twiddle.
                    const double c = fft->cosTable[k * (N >> stage)], s = fft->sinTable[k * (N >> stage)];
                    double& rt = expectedRe[(size_t) (group + k)];
                    double& it = expectedIm[(size_t) (group + k)];
                    double& rb = expectedRe[(size_t) (group + k + half)];
                    double& ib = expectedIm[(size_t) (group + k + half)];
                    // The products and sums are written in the order the transform is expected to
                    // use, since a different order or a fused multiply-add could change the last
                    // bits.
                    const double u = rb * c - ib * s;
                    const double v = ib * c + rb * s;
                    rb = rt - u;
                    ib = it - v;
                    rt = rt + u;
                    it = it + v;
                }
            }

            fft->radix2Pass (re.data(), im.data(), stage);
            // memcmp demands identical bits, down to the sign of a zero, not closeness.
            const bool same = std::memcmp (re.data(), expectedRe.data(), N * sizeof (double)) == 0
                           && std::memcmp (im.data(), expectedIm.data(), N * sizeof (double)) == 0;
            EXPECT_TRUE (same) << "N = " << N << ", stage " << stage << (wide ? ", wide" : "");
        }
    }

    AudioDev::VectorPath::allowWide (true);
}
} // namespace

TEST (Fft, EveryStageComputesEachButterflyAsWritten)
{
    checkStagesButterflyByButterfly<512>();
    checkStagesButterflyByButterfly<1024>();
    checkStagesButterflyByButterfly<2048>();
}

TEST (Fft, ComplexTransformMatchesDirectPositiveExponentDft)
{
    checkComplexAgainstDirectDft<512>();
    checkComplexAgainstDirectDft<1024>();
    checkComplexAgainstDirectDft<2048>();
}

TEST (Fft, RealForwardMatchesDirectDftScaledByTwoOverM)
{
    // The real transform is tested only at 1024 and 2048.
    checkRealForwardAgainstDirectDft<1024>();
    checkRealForwardAgainstDirectDft<2048>();
}

TEST (Fft, ImpulseAtSampleOneHasPositiveImaginaryQuarterBin)
{
    // x[n] = delta[n - 1]: X[k] = 2/M e^(+2 pi i k / M); at k = M/4 that is +i 2/M.
    {
        auto fft = std::make_unique<RealFft<1024>>();
        std::vector<double> re (1024, 0.0), im (1024, 0.0);
        re[1] = 1.0;
        // Delta at sample 1, scale 2/1024: bin 0 gets 1/512, bin 256 gets +i/512, and bin 768 gets
        // e^(3 pi i / 2) x 1/512 = -i/512.
        fft->realForward1024 (re.data(), im.data());
        EXPECT_NEAR (re[256], 0.0, 1e-15);
        EXPECT_NEAR (im[256], 1.0 / 512.0, 1e-15);
        EXPECT_NEAR (re[0], 1.0 / 512.0, 1e-15);
        EXPECT_NEAR (im[768], -1.0 / 512.0, 1e-15); // mirrored half
    }
    {
        auto fft = std::make_unique<RealFft<2048>>();
        std::vector<double> re (2048, 0.0), im (2048, 0.0);
        re[1] = 1.0;
        // The last argument 0 selects the forward transform, scaled by 2/2048 = 1/1024, so the
        // quarter bin 512 is +i/1024.
        fft->realTransform2048 (re.data(), im.data(), 0);
        EXPECT_NEAR (re[512], 0.0, 1e-15);
        EXPECT_NEAR (im[512], 1.0 / 1024.0, 1e-15);
    }
}

TEST (Fft, RealTransform2048RoundTripReturnsTheInput)
{
    auto fft = std::make_unique<RealFft<2048>>();
    const auto x = randomSignal (2048, 42u);

    std::vector<double> re = x, im (2048, 0.0);
    fft->realTransform2048 (re.data(), im.data(), 0);
    // An argument of 1 runs the inverse. It must give back the input within 1e-13, with an
    // imaginary part of exactly zero.
    fft->realTransform2048 (re.data(), im.data(), 1);

    double worst = 0.0;
    for (size_t n = 0; n < x.size(); ++n)
    {
        worst = std::max (worst, std::abs (re[n] - x[n]));
        EXPECT_EQ (im[n], 0.0);
    }
    EXPECT_LT (worst, 1e-13);
}

TEST (Fft, InverseReadsOnlyTheLowerHalfOfTheSpectrum)
{
    auto fft = std::make_unique<RealFft<2048>>();
    const auto x = randomSignal (2048, 5u);

    std::vector<double> re = x, im (2048, 0.0);
    fft->realTransform2048 (re.data(), im.data(), 0);

    // Bins above 1024 are rebuilt from the lower half; garbage there changes nothing.
    for (int k = 1025; k < 2048; ++k)
    {
        re[(size_t) k] = 1.0e6;
        im[(size_t) k] = -3.0e6;
    }
    fft->realTransform2048 (re.data(), im.data(), 1);

    double worst = 0.0;
    for (size_t n = 0; n < x.size(); ++n)
        worst = std::max (worst, std::abs (re[n] - x[n]));
    EXPECT_LT (worst, 1e-13);
}

TEST (WindowSet2048, BuildsTheTenWindows)
{
    auto set = std::make_unique<WindowSet2048>();
    const auto& w = set->windows;

    // Values from the window formulas (2 pi = 6.283185307179586), computed separately.
    struct Case { int window, k; double expected; };
    // Hann and Hann-based windows are periodic over 2048, with a quarter turn at 512. Hamming
    // divides by 2047, and the half windows are 1024-point windows followed by zeros.
    const Case cases[] = {
        { WindowSet2048::hann, 0, 0.0 },
        { WindowSet2048::hann, 512, 0.49999999999999994 },           // (1 - cos (pi/2)) / 2
        { WindowSet2048::sqrtHann, 512, 0.7071067811865475 },
        { WindowSet2048::halfHann, 256, 0.49999999999999994 },       // 1024-point Hann
        { WindowSet2048::halfHann, 1500, 0.0 },                      // zero second half
        { WindowSet2048::sqrtHalfHann, 1024, 0.0 },
        { WindowSet2048::hamming, 0, 0.08000000000000002 },          // 0.54 - 0.46
        { WindowSet2048::hamming, 1023, 0.999999458258868 },         // cos (2 pi 1023 / 2047)
        { WindowSet2048::triangle, 512, 0.5 },                       // 1 - |0.5 - 1|
        { WindowSet2048::triangle, 1024, 1.0 },
        { WindowSet2048::sqrtTriangle, 512, 0.7071067811865476 },
        { WindowSet2048::blackman, 0, 0.006878761822871851 },        // a0 - a1 + a2
        { WindowSet2048::blackman, 1024, 1.0 },                      // a0 + a1 + a2
        { WindowSet2048::sqrtBlackman, 512, 0.5913899275703318 },
    };

    for (auto c : cases)
        EXPECT_NEAR (w[c.window][c.k], c.expected, 1e-15) << "window " << c.window << " k " << c.k;

    // The default is sqrtHann.
    EXPECT_EQ (set->selected, WindowSet2048::sqrtHann);
}

TEST (WindowSet2048, AppliesTheSelectedWindowAndClampsTheIndex)
{
    auto set = std::make_unique<WindowSet2048>();

    struct Case { int32_t selected; int expectedWindow; };
    // Out-of-range selections clamp: -3 to the first window and 57 to the last.
    const Case cases[] = {
        { WindowSet2048::sqrtHann, WindowSet2048::sqrtHann },
        { WindowSet2048::triangle, WindowSet2048::triangle },
        { -3, WindowSet2048::hann },
        { 57, WindowSet2048::sqrtBlackman },
    };

    for (auto c : cases)
    {
        set->selected = c.selected;
        // Every sample is 2.0, and doubling is exact in binary floating point, so each output must
        // equal twice the window value exactly.
        std::vector<double> frame (2048, 2.0);
        set->applyWindow2048 (frame.data());

        for (int k : { 0, 300, 1024, 2047 })
            EXPECT_EQ (frame[(size_t) k], 2.0 * set->windows[c.expectedWindow][k]) << c.selected << " " << k;
    }
}
