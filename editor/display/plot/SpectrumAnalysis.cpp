#include "editor/display/plot/SpectrumAnalysis.h"
#include "editor/display/SpirrowArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace editorui
{

    static_assert (spectrumBinCount == SpirrowArt::spectrumBins);

    namespace
    {
        constexpr int fftBits = 12;
        constexpr int halfSize = spectrumFftSize / 2;

        int reversedIndex (int i) noexcept
        {
            auto reversed = 0;

            for (auto bit = 0; bit < fftBits; ++bit)
                reversed |= ((i >> bit) & 1) << (fftBits - 1 - bit);

            return reversed;
        }

        // The edges of the display's log bins; the exponent passes through float so that a
        // bin's upper edge is bit for bit its neighbour's lower edge.
        double binEdge (int index) noexcept
        {
            const auto exponent = (float) ((double) index / (double) spectrumBinCount);
            return 20.0 * std::pow (1000.0, (double) exponent);
        }

        float loudestIn (const std::complex<float>* spectrum, int bin, double sampleRate) noexcept
        {
            const auto low = binEdge (bin);
            const auto high = binEdge (bin + 1);
            const auto step = sampleRate / (double) spectrumFftSize;

            // Above half the rate the transform holds nothing of the signal, so probes there
            // are skipped and a bin wholly beyond it stays at the floor instead of
            // extrapolating past the last bins.
            const auto nyquist = sampleRate * 0.5;
            auto level = spectrumFloorDb;

            // The probe frequency is rebuilt from its index rather than accumulated, so the
            // walk always ends, however small the step is next to the frequency.
            for (auto j = 0;; ++j)
            {
                const auto f = low + (double) j * step;

                if (f > high || f > nyquist)
                    break;

                level = std::max (level, levelAt (spectrum, f, sampleRate));
            }

            if (high <= nyquist)
                level = std::max (level, levelAt (spectrum, high, sampleRate));

            return level;
        }
    } // namespace

    //==============================================================================
    void fftInPlace (std::complex<float>* data) noexcept
    {
        for (auto i = 0; i < spectrumFftSize; ++i)
        {
            const auto j = reversedIndex (i);

            if (j > i)
                std::swap (data[i], data[j]);
        }

        for (auto len = 2; len <= spectrumFftSize; len <<= 1)
        {
            const auto angle = -6.2831855f / (float) len;
            const std::complex<float> wlen (std::cos (angle), std::sin (angle));
            const auto half = len / 2;

            for (auto start = 0; start < spectrumFftSize; start += len)
            {
                std::complex<float> w (1.0f, 0.0f);

                for (auto j = 0; j < half; ++j)
                {
                    const auto u = data[start + j];
                    const auto v = data[start + j + half] * w;
                    data[start + j] = u + v;
                    data[start + j + half] = u - v;
                    w *= wlen;
                }
            }
        }
    }

    float levelAt (const std::complex<float>* spectrum, double hz, double sampleRate) noexcept
    {
        auto k = hz * (double) spectrumFftSize / sampleRate;

        // Written so that a NaN lands on 0 as well.
        if (! (k > 0.0))
            k = 0.0;

        k = std::min (k, (double) halfSize);

        const auto i = std::min ((int) k, halfSize - 1);
        const auto t = (float) (k - (double) i);
        const auto magnitude = (1.0f - t) * std::hypot (spectrum[i].real(), spectrum[i].imag())
                               + t * std::hypot (spectrum[i + 1].real(), spectrum[i + 1].imag());

        // 4/4096 undoes the Hann window's gain and the transform's length, so a full-scale
        // sine reads about 0 dB; the small offset keeps log10 away from zero.
        return 20.0f * std::log10 (magnitude * 4.0f * 0.000244140625f + 1e-9f);
    }

    void analyseSpectrum (const float* input, double sampleRate, float* levels, bool primed)
    {
        if (! (sampleRate > 0.0) || ! std::isfinite (sampleRate))
            sampleRate = 48000.0;

        thread_local std::vector<std::complex<float>> buffer ((size_t) spectrumFftSize);
        auto* x = buffer.data();

        // Divisor 4095, so the window's last sample is zero like its first.
        for (auto n = 0; n < spectrumFftSize; ++n)
        {
            const auto angle = (float) n * 6.2831855f / 4095.0f;
            x[n] = { input[n] * (0.5f - 0.5f * std::cos (angle)), 0.0f };
        }

        fftInPlace (x);

        for (auto b = 0; b < spectrumBinCount; ++b)
        {
            const auto level = loudestIn (x, b, sampleRate);
            levels[b] = primed ? std::max (level, levels[b] - spectrumFallPerFrameDb) : level;
        }
    }

    void silhouetteHeights (const float* levels, float* heights) noexcept
    {
        constexpr int reach = 6;

        std::array<float, spectrumBinCount> clamped{};
        std::array<float, reach + 1> weights{};

        for (auto b = 0; b < spectrumBinCount; ++b)
            clamped[(size_t) b] = std::clamp ((levels[b] + 66.0f) / 60.0f, 0.0f, 1.0f);

        for (auto d = 0; d <= reach; ++d)
            weights[(size_t) d] = std::pow (1.0f - (float) d / 7.0f, 1.6f);

        for (auto b = 0; b < spectrumBinCount; ++b)
        {
            auto height = 0.0f;

            for (auto d = -reach; d <= reach; ++d)
            {
                const auto neighbour = b + d;

                if (neighbour >= 0 && neighbour < spectrumBinCount)
                    height = std::max (height, clamped[(size_t) neighbour] * weights[(size_t) std::abs (d)]);
            }

            heights[b] = height;
        }
    }

    //==============================================================================
    void SpirrowArt::updateSpectrum (double sampleRate)
    {
        std::vector<float> input ((size_t) spectrumFftSize, 0.0f);
        processor.copySpectrumInput (input.data());

        analyseSpectrum (input.data(), sampleRate, spectrumLevels, spectrumPrimed);
        spectrumPrimed = true;
    }

} // namespace editorui
