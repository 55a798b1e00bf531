#include "engine/PluginProcessor.h"

#include <cmath>

namespace
{
    constexpr double pi = 3.14159265358979323846;

    /** Nearest integer with halves away from zero, as the stage counts are rounded. */
    int roundHalfAway (float x) { return (int) std::round (x); }

    TarvenceAudioProcessor::Coeffs allpassCoeffs (double f, double sampleRate, double k)
    {
        const auto g = std::tan (pi * f / sampleRate);
        TarvenceAudioProcessor::Coeffs c;
        c.a1 = 1.0 / (g * (k + g) + 1.0);
        c.a2 = g * c.a1;
        c.a3 = g * c.a2;
        c.k = k;
        return c;
    }
} // namespace

//==============================================================================
int TarvenceAudioProcessor::targetStages() const
{
    const auto index = juce::jlimit (0, 3, roundHalfAway (rangeParam->load()));
    const auto maximum = 32 << index;
    return roundHalfAway ((float) maximum * amountParam->load());
}

void TarvenceAudioProcessor::setStageCount (int n)
{
    const auto m = juce::jlimit (0, maxStages, n);

    if (m == stageCount)
        return;

    // Stages joining the chain start from silence; the ones that leave keep
    // their states and go on running until the crossfade is over.
    for (int i = stageCount; i < m; ++i)
    {
        stagesLeft[(size_t) i] = {};
        stagesRight[(size_t) i] = {};
    }

    previousStageCount = stageCount;
    stageCount = m;
    stageFade = 0;
}

void TarvenceAudioProcessor::updateCoefficients (const Knobs& k)
{
    // Both shape values are worked out in single precision on purpose: the
    // editor's model of the chain does the same, so the two agree exactly.
    const auto f0 = (double) (std::pow (1000.0f, (float) k.frequency) * 20.0f);
    const auto q = (double) (std::pow ((float) k.pinch, 4.0f) * 15.5f + 0.5f);

    bandMode = k.width > 0.0;

    if (bandMode)
    {
        updateBand (k, f0, q);
    }
    else
    {
        const auto r = std::pow (2.0, 0.5 * k.spread);
        const auto limit = 0.49 * sampleRate;
        const auto damping = 1.0 / q;

        coeffsLeft = allpassCoeffs (std::min (limit, f0 / r), sampleRate, damping);
        coeffsRight = allpassCoeffs (std::min (limit, f0 * r), sampleRate, damping);
    }

    feedbackGain = k.feedback * 0.97;
    feedbackNorm = std::sqrt (1.0 - feedbackGain * feedbackGain);
    wetMix = k.mix;
}

void TarvenceAudioProcessor::updateBand (const Knobs& k, double f0, double q)
{
    const auto fadeStages = stageFade < crossfadeLength ? previousStageCount : 0;
    const auto n = stageCount;

    // Exact comparisons: the key only has to tell "same knobs" from "moved".
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wfloat-equal")
    if (lastBandFrequency == k.frequency && lastBandPinch == k.pinch && lastBandSpread == k.spread
        && lastBandWidth == k.width && lastBandStages == n && lastBandFadeStages == fadeStages)
        return;
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE

    lastBandFrequency = k.frequency;
    lastBandPinch = k.pinch;
    lastBandSpread = k.spread;
    lastBandWidth = k.width;
    lastBandStages = n;
    lastBandFadeStages = fadeStages;

    const auto rs = std::pow (2.0, 0.5 * k.spread);
    const auto rw = std::pow (2.0, 0.5 * k.width);
    const auto fMax = std::min (0.49 * sampleRate, 20000.0);
    const auto damping = 1.0 / q;
    const auto count = std::max (n, fadeStages);

    auto bound = [fMax] (double x) { return x < 20.0 ? 20.0 : (x > fMax ? fMax : x); };

    auto spreadChannel = [&] (double fc, std::vector<Coeffs>& dest)
    {
        const auto lo = bound (fc / rw);
        const auto hi = bound (fc * rw);
        const auto logSpan = std::log (hi / lo);

        for (int i = 0; i < count; ++i)
        {
            // Stages that only live on during a shrinking crossfade keep the old spacing.
            const auto stagesInBand = i < n ? n : fadeStages;
            const auto f = lo * std::exp (logSpan * (i + 0.5) / stagesInBand);
            dest[(size_t) i] = allpassCoeffs (f, sampleRate, damping);
        }
    };

    spreadChannel (f0 / rs, bandCoeffsLeft);
    spreadChannel (f0 * rs, bandCoeffsRight);
}
