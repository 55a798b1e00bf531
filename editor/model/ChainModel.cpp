#include "editor/model/ChainModel.h"

#include "card/ParameterLookup.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace editorui
{

    namespace
    {
        constexpr double fallbackSampleRate = 48000.0;
        constexpr double lowestBandEdge = 20.0;
        constexpr double highestBandEdge = 20000.0;

        // Ties go to the even neighbour, as everywhere else on the card.
        int nearestInt (double v) { return (int) std::nearbyint (v); }
        int nearestInt (float v) { return (int) std::nearbyint (v); }

        double below (double sampleRate) { return 0.49 * sampleRate; }

        /** e^-jw and its square: all a section's delay needs of the frequency, so a chain
            works them out once for all its sections. */
        struct UnitDelay
        {
            explicit UnitDelay (double w)
                : z (std::polar (1.0, -w))
                , z2 (z * z)
            {
            }

            std::complex<double> z;
            std::complex<double> z2;
        };

        double sectionDelay (const Stage& stage, const UnitDelay& d)
        {
            // The numerator of an allpass mirrors its denominator, so the section's delay is
            // that of z^-2 less twice the denominator's own group delay.
            const auto ratio = (stage.a1 * d.z + 2.0 * stage.a2 * d.z2) / (1.0 + stage.a1 * d.z + stage.a2 * d.z2);
            return 2.0 - 2.0 * ratio.real();
        }
    } // namespace

    //==============================================================================
    double Stage::delaySamples (double w) const { return sectionDelay (*this, UnitDelay (w)); }

    //==============================================================================
    juce::RangedAudioParameter* findParameter (juce::AudioProcessor& processor, const juce::String& id)
    {
        return cardui::parameterWithId (processor, id);
    }

    int rangeOf (juce::AudioProcessor& processor)
    {
        return 32 << nearestInt (findParameter (processor, "range")->getValue() * 3.0f);
    }

    ChainSettings settingsOf (juce::AudioProcessor& processor, juce::RangedAudioParameter* amount,
                              juce::RangedAudioParameter* frequency, juce::RangedAudioParameter* pinch)
    {
        ChainSettings s;

        const auto hostRate = processor.getSampleRate();
        s.sampleRate = hostRate > 0.0 ? hostRate : fallbackSampleRate;

        s.stages = nearestInt ((float) rangeOf (processor) * amount->getValue());
        s.frequency = std::min (20.0 * std::pow (1000.0, (double) frequency->getValue()), below (s.sampleRate));

        auto* width = findParameter (processor, "width");
        const auto octaves = (double) width->convertFrom0to1 (width->getValue());

        const auto p = (double) pinch->getValue();
        s.q = 0.5 + 15.5 * p * p * p * p;

        s.bandLow = s.bandHigh = s.frequency;

        if (octaves > 0.0)
        {
            const auto d = std::pow (2.0, octaves / 2.0);
            const auto limit = std::min (below (s.sampleRate), highestBandEdge);
            const auto clampEdge = [limit] (double edge)
            { return edge < lowestBandEdge ? lowestBandEdge : std::min (edge, limit); };

            s.bandLow = clampEdge (s.frequency / d);
            s.bandHigh = clampEdge (s.frequency * d);

            // Log-spaced centres, each in the middle of its share of the band, so no stage
            // sits exactly on an edge.
            const auto logSpan = std::log (s.bandHigh / s.bandLow);
            s.stageList.reserve ((size_t) std::max (0, s.stages));

            for (int i = 0; i < s.stages; ++i)
            {
                const auto f = s.bandLow * std::exp (logSpan * (i + 0.5) / s.stages);
                s.stageList.push_back (makeStage (f, s.q, s.sampleRate));
            }
        }

        return s;
    }

    Stage makeStage (double f, double q, double sampleRate)
    {
        const auto w = juce::MathConstants<double>::twoPi * f / sampleRate;
        const auto alpha = std::sin (w) / (2.0 * q);
        const auto a0 = 1.0 + alpha;

        Stage st;
        st.b0 = (1.0 - alpha) / a0;
        st.b1 = -2.0 * std::cos (w) / a0;
        st.b2 = 1.0;
        st.a1 = -2.0 * std::cos (w) / a0;
        st.a2 = (1.0 - alpha) / a0;
        return st;
    }

    double chainDelayMs (const ChainSettings& settings, const Stage& uniform, double f)
    {
        if (settings.stages <= 0)
            return 0.0;

        const UnitDelay d (juce::MathConstants<double>::twoPi * f / settings.sampleRate);
        double samples = 0.0;

        if (settings.stageList.empty())
            samples = settings.stages * sectionDelay (uniform, d);
        else
            for (const auto& stage : settings.stageList)
                samples += sectionDelay (stage, d);

        return samples * 1000.0 / settings.sampleRate;
    }

    //==============================================================================
    std::pair<juce::String, juce::String> peakDelayText (juce::AudioProcessor& processor,
                                                         juce::RangedAudioParameter* amount,
                                                         juce::RangedAudioParameter* frequency,
                                                         juce::RangedAudioParameter* pinch)
    {
        const auto s = settingsOf (processor, amount, frequency, pinch);
        const auto uniform = makeStage (s.frequency, s.q, s.sampleRate);

        auto peak = chainDelayMs (s, uniform, s.frequency);
        const auto probe = [&] (double f) { peak = std::max (peak, chainDelayMs (s, uniform, f)); };

        // Half an octave either side of the centre, where a uniform chain peaks. Going past
        // the rate's limit here only reads the mirrored curve, which is still the chain's.
        for (int i = 0; i <= 120; ++i)
            probe (s.frequency * std::pow (2.0, (i - 60) / 120.0));

        // The audible range, for bands whose peak is far from the centre.
        for (int i = 0; i <= 90; ++i)
            probe (std::min (below (s.sampleRate), 20.0 * std::pow (1000.0, i / 90.0)));

        // Around the lower band edge, where the longest-ringing stages sit.
        if (! s.stageList.empty())
            for (int i = 0; i <= 40; ++i)
                probe (s.bandLow * std::pow (2.0, (i - 20) / 40.0));

        return delayText (peak);
    }

    std::pair<juce::String, juce::String> delayText (double peakMs)
    {
        if (peakMs >= 1000.0)
            return { juce::String (peakMs / 1000.0, 2), "s" };

        if (peakMs < 10.0)
            return { juce::String (peakMs, 1), "ms" };

        return { juce::String (nearestInt (peakMs)), "ms" };
    }

} // namespace editorui
