#pragma once

#include <cmath>

/** Tempo limits for everything sized or timed by the host tempo. */
struct HostTempo
{
    static constexpr double defaultBpm = 120.0;
    static constexpr double minBpm = 20.0;
    static constexpr double maxBpm = 999.0;
};

/** Turns whatever the host reports into a usable tempo.

    A missing tempo (pass 0 or NaN), a non-finite one or one that is not
    positive becomes 120 BPM; anything else is clamped to 20..999 BPM. Below
    that a one-beat buffer would grow to gigabytes; above it a beat would shrink
    to a couple of samples. */
inline double sanitiseHostTempo (double bpm) noexcept
{
    if (! std::isfinite (bpm) || bpm <= 0.0)
        return HostTempo::defaultBpm;

    if (bpm < HostTempo::minBpm)
        return HostTempo::minBpm;

    return bpm > HostTempo::maxBpm ? HostTempo::maxBpm : bpm;
}
