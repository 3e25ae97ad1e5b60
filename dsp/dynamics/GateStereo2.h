#pragma once

#include "DecibelShortcuts.h"
#include "EnvelopeFollower.h"
#include "SmootherGeneric.h"

#include <cstdint>

/** A stereo noise gate with hysteresis, attack/hold/release ballistics and a
    smoothed dry/gated amount.

    The detector averages the two magnitudes. A closed gate opens when the level
    rises above the (smoothed) threshold; an open gate closes when it falls below
    threshold - hysteresis. The gain in dB (0 open, range closed) runs through an
    EnvelopeFollower, so an opening gate rises with the attack time and a closing
    gate first holds fully open for the hold time, then falls with the release time.

    Owners set threshold and hysteresis directly and the times through
    setAttack / setRelease / setHold. Nothing allocates. */
class GateStereo2
{
public:
    GateStereo2();

    /** Re-rates the follower (coefficients and hold length) and both smoothers,
        and clears the follower's stage and hold. The gate's open state and the
        follower's envelope are kept. */
    void prepare (double sampleRate) noexcept;

    /** Gates one stereo sample in place. */
    void processSample (double& left, double& right) noexcept;

    /** Attack time of the gain follower in ms. */
    void setAttack (double ms) noexcept;
    /** Release time of the gain follower in ms. */
    void setRelease (double ms) noexcept;
    /** Hold time in ms; the hold length is (int) (ms x 0.001 x the follower's rate) samples. */
    void setHold (double ms) noexcept;

    /** Gate threshold in dB. */
    double threshold = 0.0;
    /** Gain of the last sample after the ballistics, in dB. */
    double gainDb = 0.0;
    /** Mix of gated and ungated signal (1 = fully gated). */
    double amount = 1.0;
    /** Attenuation of a closed gate in dB. */
    double range = -100.0;
    /** How far below the threshold the level must fall to close the gate, in dB. */
    double hysteresis = 0.0;
    /** Mirror the decision (attenuate above the threshold). */
    bool invert = false;
    bool open = false;
    /** Level reported for silence. */
    double floorDb = -96.0;
    /** Detector values below this count as silence (10^(-96 / 20)). */
    double floorAmplitude = 1.584893192461114e-05;

    /** Ballistics of the gain in dB. */
    EnvelopeFollower follower;
    SmootherGeneric<double> thresholdSmoother;
    SmootherGeneric<double> amountSmoother;

protected:
    /** May rewrite the detector's copy of the two samples; does nothing here. */
    virtual void detectorHook (double* left, double* right);
    /** Sees the audio samples after the gain is known, before it is applied; does nothing here. */
    virtual void outputHook (double* left, double* right);

private:
    void updateHoldSamples() noexcept;

    /** The open/close limit in linear terms, and the gain's power of ten. */
    DecibelThreshold limitLevel;
    DecibelGain gain;
};
