#include "Fft.h"

#include "Lanes.h"
#include "VectorPath.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

template <int N>
Fft<N>::Fft()
{
    log2N = 0;
    while ((1 << log2N) < N)
        ++log2N;

    for (int i = 0; i < N / 2; ++i)
    {
        const double angle = 2.0 * pi * (double) i / (double) N;
        cosTable[i] = std::cos (angle);
        sinTable[i] = std::sin (angle);
    }

    for (int j = 0; j < N; ++j)
    {
        int reversed = 0;
        for (int b = 0; b < log2N; ++b)
            reversed |= ((j >> b) & 1) << (log2N - 1 - b);
        bitReverse[j] = reversed;
    }
}

template <int N>
void Fft<N>::complexTransform (double* re, double* im) const noexcept
{
    for (int j = 0; j < N; ++j)
    {
        const int r = bitReverse[j];
        if (j < r)
        {
            std::swap (re[j], re[r]);
            std::swap (im[j], im[r]);
        }
    }

    for (int stage = 1; stage <= log2N; ++stage)
        radix2Pass (re, im, stage);
}

namespace
{
/** One butterfly stage over n points: in each group the top half takes
    top + bottom x (c + i s), the bottom half top - bottom x (c + i s), with
    the twiddle of k x stride. The butterflies of a stage are independent of
    each other, so from groups of four on, four neighbours share the
    instructions, each lane computing exactly the scalar butterfly. */
struct Radix2Pass
{
    static LUMENFALL_KERNEL void run (const double* cosTable, const double* sinTable, double* re, double* im, int n,
                                      int stage) noexcept
    {
        using namespace AudioDev::Lanes;
        const int halfSize = 1 << (stage - 1);
        const int groupSize = halfSize * 2;
        const int stride = n >> stage;

        if (halfSize < width)
        {
            for (int group = 0; group < n; group += groupSize)
            {
                for (int k = 0; k < halfSize; ++k)
                {
                    const double c = cosTable[k * stride];
                    const double s = sinTable[k * stride];
                    const int top = group + k;
                    const int bottom = top + halfSize;

                    // bottom x (c + i s)
                    const double u = re[bottom] * c - im[bottom] * s;
                    const double v = im[bottom] * c + re[bottom] * s;

                    re[bottom] = re[top] - u;
                    im[bottom] = im[top] - v;
                    re[top] += u;
                    im[top] += v;
                }
            }

            return;
        }

        // Each twiddle serves every group: taken once, then the groups.
        for (int k = 0; k < halfSize; k += width)
        {
            const Double4 c { cosTable[k * stride], cosTable[(k + 1) * stride], cosTable[(k + 2) * stride], cosTable[(k + 3) * stride] };
            const Double4 s { sinTable[k * stride], sinTable[(k + 1) * stride], sinTable[(k + 2) * stride], sinTable[(k + 3) * stride] };

            for (int group = 0; group < n; group += groupSize)
            {
                double* reTop = re + group + k;
                double* imTop = im + group + k;
                double* reBottom = reTop + halfSize;
                double* imBottom = imTop + halfSize;

                const Double4 rb = load (reBottom), ib = load (imBottom);
                const Double4 u = rb * c - ib * s;
                const Double4 v = ib * c + rb * s;
                const Double4 rt = load (reTop), it = load (imTop);

                store (reBottom, rt - u);
                store (imBottom, it - v);
                store (reTop, rt + u);
                store (imTop, it + v);
            }
        }
    }
};
} // namespace

template <int N>
void Fft<N>::radix2Pass (double* re, double* im, int stage) const noexcept
{
    AudioDev::VectorPath::run<Radix2Pass> (cosTable, sinTable, re, im, N, stage);
}

template class Fft<512>;
template class Fft<1024>;
template class Fft<2048>;

//==============================================================================
template <int M>
void RealFft<M>::forwardUnscaled (double* re, double* im) const noexcept
{
    constexpr int q = M / 2;

    // Even samples become the real parts, odd samples the imaginary parts.
    // Reading index 2k and 2k + 1 never touches a slot already written.
    for (int k = 0; k < q; ++k)
    {
        im[k] = re[2 * k + 1];
        re[k] = re[2 * k];
    }

    half.complexTransform (re, im);

    // Separate the spectra of the even (E, into 0..q-1) and the odd samples
    // (O, into q..M-1). Both are spectra of real sequences, so bin m = q - k
    // is the conjugate of bin k.
    for (int k = 1; k < q / 2; ++k)
    {
        const int m = q - k;
        const double zkRe = re[k], zkIm = im[k];
        const double zmRe = re[m], zmIm = im[m];

        const double eRe = (zkRe + zmRe) / 2.0;
        const double eIm = (zkIm - zmIm) / 2.0;
        const double oRe = (zkIm + zmIm) / 2.0;
        const double oIm = -(zkRe - zmRe) / 2.0;

        re[k] = eRe;       im[k] = eIm;
        re[m] = eRe;       im[m] = -eIm;
        re[q + k] = oRe;   im[q + k] = oIm;
        re[q + m] = oRe;   im[q + m] = -oIm;
    }

    for (int k : { 0, q / 2 })
    {
        re[q + k] = im[k];
        im[q + k] = 0.0;
        im[k] = 0.0;
    }

    // X[k] = E[k] + W^k O[k], X[k + q] = E[k] - W^k O[k].
    full.radix2Pass (re, im, log2M);
}

template <int M>
void RealFft<M>::forward (double* re, double* im) const noexcept
{
    forwardUnscaled (re, im);

    constexpr double scale = 2.0 / (double) M;
    for (int k = 0; k < M; ++k)
    {
        re[k] *= scale;
        im[k] *= scale;
    }
}

template <int M>
void RealFft<M>::inverse (double* re, double* im) const noexcept
{
    constexpr int q = M / 2;

    for (int j = 1; j < q; ++j)
    {
        re[q + j] = re[q - j];
        im[q + j] = -im[q - j];
    }

    // With the positive exponent, re + im of a real signal's spectrum is its
    // Hartley transform, which is its own inverse up to the scale.
    for (int k = 0; k < M; ++k)
        re[k] += im[k];

    forwardUnscaled (re, im);

    for (int n = 0; n < M; ++n)
    {
        re[n] = (re[n] + im[n]) / 2.0;
        im[n] = 0.0;
    }
}

// Only the size-independent members; the named entries check their size.
template void RealFft<1024>::forward (double*, double*) const noexcept;
template void RealFft<1024>::inverse (double*, double*) const noexcept;
template void RealFft<2048>::forward (double*, double*) const noexcept;
template void RealFft<2048>::inverse (double*, double*) const noexcept;

//==============================================================================
WindowSet2048::WindowSet2048()
{
    constexpr double twoPi = 6.283185307179586;
    constexpr double n = (double) size;

    for (int k = 0; k < size; ++k)
    {
        const double x = (double) k;
        windows[hann][k] = (1.0 - std::cos (twoPi * x / n)) / 2.0;
        windows[halfHann][k] = k < size / 2 ? (1.0 - std::cos (twoPi * x / (n / 2.0))) / 2.0 : 0.0;
        windows[hamming][k] = 0.54 - 0.46 * std::cos (twoPi * x / (n - 1.0));
        windows[triangle][k] = 1.0 - std::abs (2.0 * x / n - 1.0);
        windows[blackman][k] = 0.4265907136715391
                             - 0.4965606190885641 * std::cos (twoPi * x / n)
                             + 0.07684866723989682 * std::cos (2.0 * twoPi * x / n);
    }

    for (int w = 0; w < numWindows; w += 2)
        for (int k = 0; k < size; ++k)
            windows[w + 1][k] = std::sqrt (std::max (0.0, windows[w][k]));
}

void WindowSet2048::applyWindow2048 (double* frame) const noexcept
{
    const auto& window = windows[std::clamp<int32_t> (selected, 0, numWindows - 1)];

    for (int k = 0; k < size; ++k)
        frame[k] *= window[k];
}
