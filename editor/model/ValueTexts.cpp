/*
 * Turns the rows' normalised parameter values into display texts and reads typed text back into
 * normalised values. Every reader goes through parseWith, which runs parseNumber first and then
 * applies a row's own conversion, clamped to 0..1; -1 means rejection throughout. Amount's text
 * and its reader both depend on the processor's current "range" through rangeOf, so the same
 * normalised value reads differently when range changes.
 */
#include "editor/model/ValueTexts.h"

#include "editor/model/ChainModel.h"

#include <cmath>

namespace editorui
{

    namespace
    {
        // Ties go to the even neighbour, as everywhere else on the card.
        int nearestInt (double v) { return (int) std::nearbyint (v); }
        int nearestInt (float v) { return (int) std::nearbyint (v); }

        // Out-of-range typed values, including infinities let through by parseNumber, land on an
        // end instead of being rejected.
        float clampedToUnit (float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

        // Every parser reads the typed number first and hands a rejection straight back.
        template <typename Convert>
        float parseWith (const juce::String& text, Convert&& convert)
        {
            float v = 0.0f;

            if (parseNumber (text, v) < 0.0f)
                return -1.0f;

            return convert (v);
        }
    } // namespace

    //==============================================================================
    juce::String hzText (double hz)
    {
        if (hz < 100.0)
            return juce::String (hz, 1) + " Hz";

        if (hz < 1000.0)
            return juce::String (nearestInt (hz)) + " Hz";

        // Two decimals below 10 kHz and one above, so 1000 Hz gives "1.00 kHz" and 12500 Hz gives
        // "12.5 kHz".
        return juce::String (hz / 1000.0, hz < 10000.0 ? 2 : 1) + " kHz";
    }

    float parseNumber (const juce::String& text, float& value)
    {
        const auto t = text.trim().toLowerCase();

        if (! t.containsAnyOf ("0123456789"))
            return -1.0f;

        // The number reader also understands "nan", so "nan5" would otherwise slip a NaN past
        // every caller's clamp and into a parameter. Infinities are fine: they clamp to an end.
        auto v = (float) t.getDoubleValue();

        if (std::isnan (v))
            return -1.0f;

        // A k anywhere counts, so "2.5k" and "2.5 khz" both give 2500.
        if (t.containsChar ('k'))
            v *= 1000.0f;

        value = v;
        return 1.0f;
    }

    //==============================================================================
    juce::String amountText (juce::AudioProcessor& processor, float normalised)
    {
        // The same mapping settingsOf uses for the stage count: with range 64, a normalised 0.5
        // shows 32.
        return juce::String (nearestInt ((float) rangeOf (processor) * normalised));
    }

    juce::String frequencyText (float normalised) { return hzText (20.0 * std::pow (1000.0, (double) normalised)); }

    juce::String widthText (float normalised)
    {
        // Width spans 0..10 octaves linearly, so 0.25 shows "2.5 oct".
        const auto octaves = 10.0f * normalised;

        if (octaves <= 0.0f)
            return "off";

        return juce::String (octaves, 1) + " oct";
    }

    juce::String pinchText (float normalised) { return juce::String (nearestInt (normalised * 100.0f)) + "%"; }

    juce::String percentText (float lo, bool bipolar, float normalised)
    {
        // lo is the value shown at normalised 0; with lo = -100, a normalised 0.75 gives -100 +
        // 200 × 0.75 = 50, shown as "+50%" when bipolar.
        const auto r = nearestInt (lo + (100.0f - lo) * normalised);
        return (bipolar && r > 0 ? "+" : "") + juce::String (r) + "%";
    }

    //==============================================================================
    float parseAmount (juce::AudioProcessor& processor, const juce::String& text)
    {
        // A typed number is a stage count within the range chosen now.
        return parseWith (text, [&processor] (float v) { return clampedToUnit (v / (float) rangeOf (processor)); });
    }

    float parseFrequency (const juce::String& text)
    {
        return parseWith (text,
                          [] (float v)
                          {
                              // Zero and negative frequencies are rejected rather than clamped,
                              // because the log below needs a positive value.
                              if (v <= 0.0f)
                                  return -1.0f;

                              // Inverts frequencyText's 20 × 1000^n: 440 Hz gives log(22) /
                              // log(1000), about 0.447.
                              return clampedToUnit ((float) (std::log ((double) v / 20.0) / std::log (1000.0)));
                          });
    }

    float parseWidth (const juce::String& text)
    {
        return parseWith (text, [] (float v) { return clampedToUnit (v / 10.0f); });
    }

    float parsePinch (const juce::String& text)
    {
        return parseWith (text, [] (float v) { return clampedToUnit (v / 100.0f); });
    }

    float parsePercent (float lo, const juce::String& text)
    {
        // Inverts percentText's lo + (100 - lo) × n, so typing a row's shown percentage returns
        // its normalised value up to rounding.
        return parseWith (text, [lo] (float v) { return clampedToUnit ((v - lo) / (100.0f - lo)); });
    }

} // namespace editorui
