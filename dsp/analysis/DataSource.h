#pragma once

/** Read-only view of a magnitude spectrum for a display.

    The display calls these from its paint code on another thread than the one
    that writes the spectrum; implementations return values that may be one
    update old. The channel argument is passed as 0 (there is one spectrum). */
class DataSource
{
public:
    virtual ~DataSource() = default;

    /** Number of magnitude bins. */
    virtual int getNumBins (int channel) const = 0;
    /** Sample rate of the analysed signal, in Hz. */
    virtual int getSampleRate (int channel) const = 0;
    /** Level in dB at a fractional bin position (0 <= position < getNumBins). */
    virtual float getValueDb (int channel, float binPosition) const = 0;
};

/** Read-only view of peak levels for the level meters.

    The editor's OrmoAudioPeakMeterSingle names this interface as its nested
    DataSource (using DataSource = PeakMeterDataSource), so that the signal
    code does not depend on the editor. */
class PeakMeterDataSource
{
public:
    virtual ~PeakMeterDataSource() = default;

    /** Meter level normalised to 0..1 (1 at 0 dBFS and above, 0 at the meter floor). */
    virtual float getLevel (int channel) const = 0;
};
