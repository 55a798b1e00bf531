#pragma once

#include <complex>

namespace editorui
{

    //==============================================================================
    /**
        The display's spectrum: the newest 4096 output samples become 160 peak-held
        levels in dB on a log axis from 20 Hz to 20 kHz, and those become the heights
        of the mirrored silhouette.
    */

    constexpr int spectrumFftSize = 4096;
    constexpr int spectrumBinCount = 160;

    /** The quietest level a bin can show, in dB. */
    constexpr float spectrumFloorDb = -120.0f;

    /** How far a held level may drop from one frame to the next, in dB. */
    constexpr float spectrumFallPerFrameDb = 1.2f;

    /** Unscaled forward transform of 4096 values in place: X[k] = sum of x[n] e^(-2 pi i k n / 4096). */
    void fftInPlace (std::complex<float>* data) noexcept;

    /** The level in dB at hz, interpolated linearly between the two nearest FFT bins of a
        transformed Hann-windowed block. Frequencies are held to 0 ... sampleRate / 2, so
        only the first half of the spectrum (up to and including the Nyquist bin) is read. */
    float levelAt (const std::complex<float>* spectrum, double hz, double sampleRate) noexcept;

    /** Windows and transforms the 4096 samples (oldest first) and folds them into the 160
        levels: when primed, a level drops by at most 1.2 dB and rises at once; otherwise
        the new levels are stored as they are. A rate that is not a positive number is read
        as 48 kHz. */
    void analyseSpectrum (const float* input, double sampleRate, float* levels, bool primed);

    /** The silhouette's heights, 0 to 1, for the 160 levels: -66 dB and below give 0,
        -6 dB and above give 1, and every bin spreads to six neighbours each side with
        falling weight, so a lone loud bin shows as a rounded hump. */
    void silhouetteHeights (const float* levels, float* heights) noexcept;

} // namespace editorui
