#pragma once

#include <cmath>

namespace AudioDev::Smoothing::detail
{
/** The one-pole parameter smoother shared by both SmootherGeneric classes.

    Each step moves the value by `coefficient` of the remaining distance. Once
    floating-point resolution stops it from changing, it snaps exactly onto the
    target and reports that it is no longer moving. */
template <typename T>
class OnePoleSmoother
{
public:
    T sampleRate = (T) 44100;
    /** Time to reach the target within the residual given by decayLog. */
    T timeMs = (T) 500;
    T coefficient = (T) 1;
    T current = (T) 0;
    /** Value before the last step (convergence test). */
    T previous = (T) -1;
    /** Natural log of the residual left after timeMs (-4.605 leaves 1 %). */
    T decayLog = (T) -4.605;

    /** coefficient = 1 - exp (decayLog / samples in timeMs), or 1 when timeMs is 0.
        Primes the convergence test so that the next step is never taken for
        converged by accident. */
    void updateCoefficient()
    {
        coefficient = timeMs == (T) 0 ? (T) 1
                                      : (T) 1 - std::exp (decayLog / (timeMs * (T) 0.001 * sampleRate));
        previous = current != (T) 0 ? -current : (T) 1;
    }

    /** One step towards target. Sets moving to false once the value has snapped onto the target. */
    T nextValue (T target, bool& moving) noexcept
    {
        const T n = (target - current) * coefficient + current;

        if (n != previous)
        {
            previous = current;
            current = n;
            moving = true;
        }
        else
        {
            previous = target;
            current = target;
            moving = false;
        }

        return current;
    }

    T nextValue (T target) noexcept
    {
        bool moving;
        return nextValue (target, moving);
    }

    /** numSteps of nextValue (target) into values: the same values and the
        same state afterwards. A smoother that has snapped onto the target
        (current and previous equal to it, all finite) would only repeat it:
        each step gives (target - current) x coefficient + current = current,
        not moving, so the target. Then no step is computed. */
    void nextValues (T target, T* values, int numSteps) noexcept
    {
        if (current == target && previous == target && std::isfinite (target) && std::isfinite (coefficient))
        {
            current = previous = target;

            for (int i = 0; i < numSteps; ++i)
                values[i] = target;

            return;
        }

        for (int i = 0; i < numSteps; ++i)
            values[i] = nextValue (target);
    }

protected:
    ~OnePoleSmoother() = default;
};
} // namespace AudioDev::Smoothing::detail

namespace AudioDev::Smoothing
{
/** The smoother used by the gain records and SmoothedBiquad. */
template <typename T>
class SmootherGeneric : public detail::OnePoleSmoother<T>
{
public:
    virtual void setSampleRate (T newSampleRate)
    {
        this->sampleRate = newSampleRate;
        this->updateCoefficient();
    }
};
} // namespace AudioDev::Smoothing

/** The smoother used by the gate, the modulation depth and FlaggedGainRecord;
    same behaviour as AudioDev::Smoothing::SmootherGeneric. */
template <typename T>
class SmootherGeneric : public AudioDev::Smoothing::detail::OnePoleSmoother<T>
{
public:
    virtual void setSampleRate (T newSampleRate)
    {
        this->sampleRate = newSampleRate;
        this->updateCoefficient();
    }
};
