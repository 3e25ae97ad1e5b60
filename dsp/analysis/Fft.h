#pragma once

#include <cstdint>

/** Twiddle and bit-reversal tables for a radix-2 transform of N points, and
    the in-place complex transform built on them.

    The transform uses the positive exponent and no scaling:
    X[k] = sum over n of x[n] (cos (2 pi n k / N) + i sin (2 pi n k / N)).
    Tables are built once in the constructor; transforms never allocate. */
template <int N>
class Fft
{
public:
    static_assert (N == 512 || N == 1024 || N == 2048, "supported sizes are 512, 1024 and 2048");

    Fft();

    /** In-place complex transform of N points. */
    void complexTransform (double* re, double* im) const noexcept;

    /** One butterfly stage (1..log2N) of the transform: half-size 2^(stage-1),
        twiddle stride N >> stage. */
    void radix2Pass (double* re, double* im, int stage) const noexcept;

    static constexpr double pi = 3.141592653589793;

    int32_t log2N;
    double cosTable[N / 2];   // cos (2 pi i / N)
    double sinTable[N / 2];   // sin (2 pi i / N)
    int32_t bitReverse[N];    // index with its log2N low bits reversed
};

/** Transforms of M real samples (M = 1024 or 2048) built on a complex
    transform of M / 2 points.

    The forward transform produces all M bins (the upper half mirrors the lower
    half) scaled by 2 / M. The inverse is Hartley-style: it folds re + im of the
    spectrum into a real sequence and transforms that again, so forward followed
    by inverse returns the input. */
template <int M>
class RealFft
{
public:
    static_assert (M == 1024 || M == 2048, "supported real sizes are 1024 and 2048");

    static constexpr int forwardDirection = 0;
    static constexpr int inverseDirection = 1;

    /** M real samples in re -> M complex bins in (re, im), scaled by 2 / M.
        The input content of im is ignored. */
    void forward (double* re, double* im) const noexcept;

    /** Spectrum in (re, im) -> M real samples in re; im is cleared. Only bins
        0..M/2 are read: the upper half is rebuilt by conjugate symmetry. */
    void inverse (double* re, double* im) const noexcept;

    /** The analyser's transform: forward with M = 1024. */
    void realForward1024 (double* re, double* im) const noexcept
    {
        static_assert (M == 1024, "realForward1024 needs a 1024-point transform");
        forward (re, im);
    }

    /** The phase vocoder's transform with M = 2048: direction 0 forward,
        1 (any other value) inverse. */
    void realTransform2048 (double* re, double* im, int direction) const noexcept
    {
        static_assert (M == 2048, "realTransform2048 needs a 2048-point transform");
        if (direction == forwardDirection)
            forward (re, im);
        else
            inverse (re, im);
    }

    int32_t log2M = M == 1024 ? 10 : 11;
    Fft<M / 2> half;
    Fft<M> full;

private:
    /** Pack, half-length transform, even/odd split and the final stage; no scaling. */
    void forwardUnscaled (double* re, double* im) const noexcept;
};

/** The phase vocoder's analysis/synthesis windows: ten 2048-point windows and
    the index of the one applyWindow2048 uses.

    Order: periodic Hann, its square root; a 1024-point periodic Hann followed
    by 1024 zeros, its square root; Hamming (over 2047), its square root;
    triangle, its square root; exact Blackman, its square root. */
struct WindowSet2048
{
    static constexpr int size = 2048;
    static constexpr int numWindows = 10;

    enum Index : int32_t
    {
        hann = 0,
        sqrtHann,
        halfHann,
        sqrtHalfHann,
        hamming,
        sqrtHamming,
        triangle,
        sqrtTriangle,
        blackman,
        sqrtBlackman
    };

    WindowSet2048();

    /** Multiplies 2048 samples by the selected window. An index outside the
        set is clamped to it. */
    void applyWindow2048 (double* frame) const noexcept;

    int32_t selected = sqrtHann;
    double windows[numWindows][size];
};
