/*
 * Checks the spectrum path. fftInPlace is compared with a direct transform, and analyseSpectrum
 * turns fftSize samples at a rate into one dB level per display bin, with an optional peak hold.
 * silhouetteHeights turns those levels into heights from 0 to 1 spread over neighbouring bins, and
 * levelAt reads a level between FFT bins. A pass-through processor fills its ring with a tone, so
 * copySpectrumInput and the display's updateSpectrum are checked end to end.
 */
#include "editor/display/plot/SpectrumAnalysis.h"
#include "editor/display/SpirrowArt.h"
#include "engine/PluginProcessor.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <random>
#include <vector>

using namespace editorui;

namespace
{
    constexpr int fftSize = spectrumFftSize;
    constexpr int bins = spectrumBinCount;
    constexpr double twoPi = 6.283185307179586;

    using Levels = std::array<float, bins>;

    // A frequency that falls exactly on FFT bin 86 at 48 kHz, inside display bin 90. That
    // bin's probes land 0.11 FFT bins beside the tone, where the interpolation reads
    // about half a dB below the peak.
    constexpr double onBinHz = 86.0 * 48000.0 / 4096.0;
    constexpr size_t onBinDisplayBin = 90;
    constexpr float nearZeroDb = 0.6f;

    std::vector<float> sine (double hz, double rate, float amplitude = 1.0f)
    {
        std::vector<float> v ((size_t) fftSize);
        for (size_t n = 0; n < v.size(); ++n)
            v[n] = amplitude * (float) std::sin (twoPi * hz * (double) n / rate);
        return v;
    }

    std::vector<float> noise (unsigned seed)
    {
        std::mt19937 engine (seed);
        std::uniform_real_distribution<float> dist (-1.0f, 1.0f);
        std::vector<float> v ((size_t) fftSize);
        for (auto& x : v)
            x = dist (engine);
        return v;
    }

    Levels analyse (const std::vector<float>& input, double rate)
    {
        Levels levels{};
        analyseSpectrum (input.data(), rate, levels.data(), false);
        return levels;
    }

    Levels heightsOf (const Levels& levels)
    {
        Levels heights{};
        silhouetteHeights (levels.data(), heights.data());
        return heights;
    }

    // Spread weight d bins from a lone peak: 1 at d = 0, about 0.78 at d = 1, about 0.41 at d = 3
    // and 0 at d = 7, so the spread reaches six bins each side.
    float weight (int d) { return std::pow (1.0f - (float) d / 7.0f, 1.6f); }
} // namespace

//==============================================================================
TEST (SpectrumFft, MatchesADirectTransform)
{
    auto offsetImpulse = std::vector<float> ((size_t) fftSize, 0.0f);
    offsetImpulse[37] = 1.0f;

    const struct
    {
        const char* name;
        std::vector<float> signal;
    } cases[] = {
        { "impulse at 37", offsetImpulse },
        { "sine between bins", sine (1000.0, 48000.0) },
        { "noise", noise (20240611u) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        std::vector<std::complex<float>> fast (c.signal.begin(), c.signal.end());
        fftInPlace (fast.data());

        double energy = 0.0;
        for (auto x : c.signal)
            energy += (double) x * (double) x;

        // Float rounding grows with the signal's size; a wrong twiddle, sign or
        // permutation is off by the size of the spectrum itself.
        const auto tolerance = 2e-5 * std::sqrt (energy * fftSize) + 1e-4;

        // Every seventh bin is checked against an fftSize-term sum; reducing k times n modulo
        // fftSize keeps each angle within one turn, so the double reference stays accurate.
        for (int k = 0; k < fftSize; k += 7)
        {
            std::complex<double> direct;
            for (int n = 0; n < fftSize; ++n)
                direct +=
                    (double) c.signal[(size_t) n] * std::polar (1.0, -twoPi * (double) ((k * n) % fftSize) / fftSize);

            ASSERT_NEAR (fast[(size_t) k].real(), direct.real(), tolerance) << "k " << k;
            ASSERT_NEAR (fast[(size_t) k].imag(), direct.imag(), tolerance) << "k " << k;
        }
    }
}

//==============================================================================
TEST (SpectrumLevels, SilenceReadsTheFloorAndDrawsNothing)
{
    const auto levels = analyse (std::vector<float> ((size_t) fftSize, 0.0f), 48000.0);

    // An all-zero block reads the -120 dB floor, which lies below the -66 dB bottom of the height
    // clamp, so every height is 0.
    for (int b = 0; b < bins; ++b)
        EXPECT_EQ (levels[(size_t) b], -120.0f) << "bin " << b;

    for (auto h : heightsOf (levels))
        EXPECT_EQ (h, 0.0f);
}

/** A processor at Amount 0, which passes its input through, so the output ring holds
    what is played. */
class PassThroughEngine : public ::testing::Test
{
protected:
    void SetUp() override
    {
        processor.apvts.getParameter ("amount")->setValueNotifyingHost (0.0f);
        processor.apvts.getParameter ("mix")->setValueNotifyingHost (1.0f);
        processor.setRateAndBufferSizeDetails (48000.0, 512);
        processor.prepareToPlay (48000.0, 512);
    }

    /** Fills the whole ring with the tone at this amplitude. */
    void play (float amplitude)
    {
        juce::AudioBuffer<float> block (2, 512);
        juce::MidiBuffer midi;

        // Blocks of 512 until fftSize samples have passed; start + i keeps the sine's phase
        // continuous across blocks, and both channels get the same signal.
        for (int start = 0; start < fftSize; start += block.getNumSamples())
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < block.getNumSamples(); ++i)
                    block.setSample (ch, i, amplitude * (float) std::sin (twoPi * onBinHz * (start + i) / 48000.0));

            processor.processBlock (block, midi);
        }
    }

    TarvenceAudioProcessor processor;
};

TEST_F (PassThroughEngine, AFullScaleSineReadsZeroDbInItsBin)
{
    play (1.0f);

    std::vector<float> ring ((size_t) fftSize);
    processor.copySpectrumInput (ring.data());
    const auto levels = analyse (ring, 48000.0);
    const auto heights = heightsOf (levels);

    EXPECT_NEAR (levels[onBinDisplayBin], 0.0f, nearZeroDb);
    // Within 0.6 dB of 0 dB is above the -6 dB top of the clamp, so the height is exactly 1.
    EXPECT_EQ (heights[onBinDisplayBin], 1.0f);

    // The hump falls away on both sides and has gone well clear of the tone.
    for (size_t d = 1; d <= 12; ++d)
    {
        EXPECT_LE (heights[onBinDisplayBin + d], heights[onBinDisplayBin + d - 1]) << "above, " << d;
        EXPECT_LE (heights[onBinDisplayBin - d], heights[onBinDisplayBin - d + 1]) << "below, " << d;
    }

    // Twenty bins out lies past the six-bin spread, so the tone's own leakage there must read
    // below -66 dB.
    EXPECT_EQ (heights[onBinDisplayBin - 20], 0.0f);
    EXPECT_EQ (heights[onBinDisplayBin + 20], 0.0f);
}

TEST_F (PassThroughEngine, TheDisplayShowsItsFirstFrameAtOnceThenHoldsItsPeaks)
{
    play (1.0f);
    SpirrowArt display (processor);
    display.updateSpectrum (48000.0);

    // Straight from the initial 0 dB to what the ring holds, with no 1.2 dB fall.
    EXPECT_TRUE (display.spectrumPrimed);
    EXPECT_NEAR (display.spectrumLevels[onBinDisplayBin], 0.0f, nearZeroDb);
    EXPECT_LT (display.spectrumLevels[10], -100.0f);

    const auto peak = display.spectrumLevels[onBinDisplayBin];
    play (0.0f);
    display.updateSpectrum (48000.0);
    // Silence reads -120 dB, far under the held peak, so the hold lets it fall by exactly one 1.2
    // dB step.
    EXPECT_FLOAT_EQ (display.spectrumLevels[onBinDisplayBin], peak - 1.2f);
}

TEST (SpectrumLevels, ALoneLoudBinSpreadsSixBinsEachSide)
{
    for (const int centre : { 0, 80, 159 })
    {
        // Centre 0 checks the spread where one side runs off the start of the array; that side is
        // dropped, not wrapped.
        SCOPED_TRACE (centre);

        Levels levels;
        levels.fill (-120.0f);
        levels[(size_t) centre] = 0.0f;
        const auto heights = heightsOf (levels);

        for (int b = 0; b < bins; ++b)
        {
            const auto d = std::abs (b - centre);
            EXPECT_FLOAT_EQ (heights[(size_t) b], d <= 6 ? weight (d) : 0.0f) << "bin " << b;
        }
    }

    // (1/7) to the power 1.6, the smallest non-zero weight.
    EXPECT_NEAR (weight (6), 0.044f, 0.0005f);
}

TEST (SpectrumLevels, ClampRunsFromMinus66ToMinus6Db)
{
    const struct
    {
        float db, height;
    } cases[] = { { -200.0f, 0.0f }, { -66.0f, 0.0f }, { -36.0f, 0.5f }, { -6.0f, 1.0f }, { 12.0f, 1.0f } };

    // Heights run linearly over the 60 dB from -66 to -6: -36 dB is halfway, so 0.5, and values
    // beyond either end clamp to 0 or 1.
    for (const auto& c : cases)
    {
        Levels levels;
        levels.fill (c.db);
        EXPECT_FLOAT_EQ (heightsOf (levels)[40], c.height) << c.db << " dB";
    }
}

//==============================================================================
TEST (SpectrumPeakHold, FirstFrameAtOnceThenRisesAtOnceAndFallsSlowly)
{
    const std::vector<float> silence ((size_t) fftSize, 0.0f);
    const auto tone = sine (onBinHz, 48000.0);

    // The display starts at 0 dB everywhere; its first frame must not fall from there.
    Levels levels{};
    // With false the frame is taken as it is, so silence reads the floor; with true it is held
    // against what levels already holds, and the tone rises to it at once.
    analyseSpectrum (silence.data(), 48000.0, levels.data(), false);
    EXPECT_EQ (levels[onBinDisplayBin], -120.0f);

    analyseSpectrum (tone.data(), 48000.0, levels.data(), true);
    EXPECT_NEAR (levels[onBinDisplayBin], 0.0f, nearZeroDb);

    // From 0 dB everywhere, silence falls 1.2 dB a frame: frame 54 reads -64.8 dB, 1.2 dB above
    // the clamp's bottom, a height of about 0.02, and frame 55 reaches -66 dB exactly.
    levels.fill (0.0f);
    for (int frame = 1; frame <= 55; ++frame)
    {
        analyseSpectrum (silence.data(), 48000.0, levels.data(), true);
        const auto height = heightsOf (levels)[onBinDisplayBin];

        if (frame == 1)
        {
            EXPECT_FLOAT_EQ (levels[onBinDisplayBin], -1.2f);
        }
        else if (frame == 54)
        {
            EXPECT_GT (height, 0.01f);
        }
        else if (frame == 55)
        {
            EXPECT_NEAR (levels[onBinDisplayBin], -66.0f, 1e-4f);
            EXPECT_LT (height, 1e-5f);
        }
    }
}

//==============================================================================
TEST (SpectrumRates, BinsAboveHalfTheRateStayAtTheFloor)
{
    const auto input = noise (7u);
    const auto levels = analyse (input, 32000.0);

    for (int b = 0; b < bins; ++b)
    {
        // Lower edge of display bin b, running from 20 Hz at b = 0 towards 20 kHz; it passes 16
        // kHz, half of 32 kHz, once b / bins exceeds about 0.968.
        const auto low = 20.0 * std::pow (1000.0, (double) b / bins);
        SCOPED_TRACE (b);

        if (low > 16000.0)
        {
            EXPECT_EQ (levels[(size_t) b], -120.0f);
        }
        else
        {
            EXPECT_GT (levels[(size_t) b], -60.0f);
        }
    }

    // Beyond half the rate the interpolation holds at the last bin instead of running on.
    std::vector<std::complex<float>> spectrum (input.begin(), input.end());
    fftInPlace (spectrum.data());
    EXPECT_EQ (levelAt (spectrum.data(), 30000.0, 32000.0), levelAt (spectrum.data(), 16000.0, 32000.0));
}

TEST (SpectrumRates, ARateThatIsNotPositiveReadsAs48k)
{
    const auto tone = sine (onBinHz, 48000.0);
    const auto reference = analyse (tone, 48000.0);

    // Zero, a negative rate and NaN must each give exactly the levels of 48 kHz, compared array
    // for array.
    for (const double rate : { 0.0, -44100.0, std::nan ("") })
        EXPECT_EQ (analyse (tone, rate), reference) << rate;
}
