/*
 * Tests the editor's value texts, the functions that format each parameter row's normalised value
 * for display and read typed text back into a normalised value, where -1 stands for a rejection.
 * Each row case runs against a fresh ModelRig with the Stage Range set first, because the count
 * that Amount shows depends on the range. Results are compared through a variant that holds either
 * the expected text or the expected normalised value.
 */
#include "editor/model/ValueTexts.h"
#include "ModelRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <tuple>
#include <variant>
#include <vector>

using modeltest::ModelRig;
using namespace editorui;

TEST (ValueTexts, HzTextPicksItsBranchOnTheExactValue)
{
    // The branch is chosen on the exact value before rounding: 99.97 stays in the one-decimal
    // branch as "100.0 Hz", 999.7 reads "1000 Hz" and 9999.7 reads "10.00 kHz". Exact halves go to
    // the even neighbour: 440.5 gives 440 and 441.5 gives 442.
    const std::vector<std::pair<double, const char*>> cases{
        { 20.0, "20.0 Hz" },     { 99.94, "99.9 Hz" },    { 99.97, "100.0 Hz" },   { 100.0, "100 Hz" },
        { 440.0, "440 Hz" },     { 440.5, "440 Hz" },     { 441.5, "442 Hz" },     { 999.7, "1000 Hz" },
        { 1000.0, "1.00 kHz" },  { 9999.7, "10.00 kHz" }, { 10000.0, "10.0 kHz" }, { 12500.0, "12.5 kHz" },
        { 20000.0, "20.0 kHz" },
    };

    for (const auto& [hz, text] : cases)
        EXPECT_EQ (hzText (hz), text) << hz;
}

TEST (ValueTexts, ParseNumberReadsTheLeadingNumber)
{
    // Any value other than this one after a rejection shows that the parser wrote to its output
    // anyway.
    constexpr float untouched = 12345.0f;
    constexpr float rejected = std::numeric_limits<float>::quiet_NaN();

    // A "k" or "K" after the number multiplies it by 1000, and surrounding spaces are allowed.
    // "k5" is read as 0, while blank text, text without a leading number, a lone minus sign and
    // any NaN are rejected.
    const std::vector<std::pair<const char*, float>> cases{
        { "0", 0.0f },       { "1k", 1000.0f },  { "1.5k", 1500.0f }, { " 2 kHz ", 2000.0f }, { "440 Hz", 440.0f },
        { "-30", -30.0f },   { "k5", 0.0f },     { "2K", 2000.0f },   { "", rejected },       { "abc", rejected },
        { "off", rejected }, { "  ", rejected }, { "-", rejected },   { "nan5", rejected },   { "-NaN 3", rejected },
    };

    for (const auto& [text, expected] : cases)
    {
        auto value = untouched;
        const auto result = parseNumber (text, value);

        if (std::isnan (expected))
        {
            // parseNumber returns 1 when it accepts the text and -1 when it rejects it.
            EXPECT_EQ (result, -1.0f) << "'" << text << "'";
            EXPECT_EQ (value, untouched) << "'" << text << "'";
        }
        else
        {
            EXPECT_EQ (result, 1.0f) << "'" << text << "'";
            EXPECT_EQ (value, expected) << "'" << text << "'";
        }
    }
}

//==============================================================================
namespace
{
    using Outcome = std::variant<juce::String, float>;

    struct RowCase
    {
        const char* what;
        float range; // the Stage Range's normalised value, for the Amount row
        std::function<Outcome (juce::AudioProcessor&)> call;
        Outcome expected;
    };

    // The parsers return this value for text they reject.
    constexpr float reject = -1.0f;
    constexpr float third = 1.0f / 3.0f;
    // The normalised position of 1 kHz on a logarithmic 20 Hz to 20 kHz axis: ln(1000/20) /
    // ln(20000/20). The same axis puts 1/3 at 20 * 1000^(1/3) = 200 Hz.
    const auto lnFiftyOverLnThousand = (float) (std::log (50.0) / std::log (1000.0));

    const std::vector<RowCase>& rowCases()
    {
        using P = juce::AudioProcessor&;
        using S = juce::String;

        // Amount shows the normalised value times the range maximum, with halves going to even:
        // 0.515625 * 32 = 16.5 reads "16". Typed counts are divided by the maximum and clamped to
        // [0, 1], so 64 at 128 gives 0.5. For frequency, zero or negative input is rejected, while
        // out-of-range input clamps. Width runs from "off" up to 10 octaves, and feedback maps
        // -100% to +100% onto [0, 1].
        static const std::vector<RowCase> cases{
            { "amount 0.5 at 32", 0, [] (P p) { return Outcome (amountText (p, 0.5f)); }, S ("16") },
            { "amount 0.5 at 256", 1, [] (P p) { return Outcome (amountText (p, 0.5f)); }, S ("128") },
            { "amount 16.5 stages", 0, [] (P p) { return Outcome (amountText (p, 0.515625f)); }, S ("16") },
            { "amount types 64 at 32", 0, [] (P p) { return Outcome (parseAmount (p, "64")); }, 1.0f },
            { "amount types -5", 0, [] (P p) { return Outcome (parseAmount (p, "-5")); }, 0.0f },
            { "amount types x", 0, [] (P p) { return Outcome (parseAmount (p, "x")); }, reject },
            { "amount types 64 at 128", 2.0f / 3.0f, [] (P p) { return Outcome (parseAmount (p, "64")); }, 0.5f },

            { "frequency 0", 0, [] (P) { return Outcome (frequencyText (0.0f)); }, S ("20.0 Hz") },
            { "frequency 1/3", 0, [] (P) { return Outcome (frequencyText (third)); }, S ("200 Hz") },
            { "frequency 1", 0, [] (P) { return Outcome (frequencyText (1.0f)); }, S ("20.0 kHz") },
            { "frequency types 1k", 0, [] (P) { return Outcome (parseFrequency ("1k")); }, lnFiftyOverLnThousand },
            { "frequency types 0", 0, [] (P) { return Outcome (parseFrequency ("0")); }, reject },
            { "frequency types -20", 0, [] (P) { return Outcome (parseFrequency ("-20")); }, reject },
            { "frequency types off", 0, [] (P) { return Outcome (parseFrequency ("off")); }, reject },
            { "frequency types 10", 0, [] (P) { return Outcome (parseFrequency ("10")); }, 0.0f },
            { "frequency types 30k", 0, [] (P) { return Outcome (parseFrequency ("30k")); }, 1.0f },

            { "width 0", 0, [] (P) { return Outcome (widthText (0.0f)); }, S ("off") },
            { "width 0.05", 0, [] (P) { return Outcome (widthText (0.05f)); }, S ("0.5 oct") },
            { "width 1", 0, [] (P) { return Outcome (widthText (1.0f)); }, S ("10.0 oct") },
            { "width types 0", 0, [] (P) { return Outcome (parseWidth ("0")); }, 0.0f },
            { "width types off", 0, [] (P) { return Outcome (parseWidth ("off")); }, reject },
            { "width types 12", 0, [] (P) { return Outcome (parseWidth ("12")); }, 1.0f },

            { "pinch 0.5", 0, [] (P) { return Outcome (pinchText (0.5f)); }, S ("50%") },
            { "pinch types 150", 0, [] (P) { return Outcome (parsePinch ("150")); }, 1.0f },

            { "feedback 0", 0, [] (P) { return Outcome (percentText (-100.0f, true, 0.0f)); }, S ("-100%") },
            { "feedback 0.5", 0, [] (P) { return Outcome (percentText (-100.0f, true, 0.5f)); }, S ("0%") },
            { "feedback just below 0.5", 0, [] (P) { return Outcome (percentText (-100.0f, true, 0.499f)); },
              S ("0%") },
            { "feedback 0.75", 0, [] (P) { return Outcome (percentText (-100.0f, true, 0.75f)); }, S ("+50%") },
            { "feedback 1", 0, [] (P) { return Outcome (percentText (-100.0f, true, 1.0f)); }, S ("+100%") },
            { "feedback types -50", 0, [] (P) { return Outcome (parsePercent (-100.0f, "-50")); }, 0.25f },
            { "feedback types 50", 0, [] (P) { return Outcome (parsePercent (-100.0f, "50")); }, 0.75f },

            { "mix 1", 0, [] (P) { return Outcome (percentText (0.0f, false, 1.0f)); }, S ("100%") },
            { "mix types 50", 0, [] (P) { return Outcome (parsePercent (0.0f, "50")); }, 0.5f },

            // The number reader also reads "nan" and "inf"; neither may reach a parameter
            // as anything but a rejection or an end of the range.
            { "pinch types nan5", 0, [] (P) { return Outcome (parsePinch ("nan5")); }, reject },
            { "frequency types nan5", 0, [] (P) { return Outcome (parseFrequency ("nan5")); }, reject },
            { "feedback types 1e999", 0, [] (P) { return Outcome (parsePercent (-100.0f, "1e999")); }, 1.0f },
            { "feedback types -1e999", 0, [] (P) { return Outcome (parsePercent (-100.0f, "-1e999")); }, 0.0f },
            { "frequency types 1e999", 0, [] (P) { return Outcome (parseFrequency ("1e999")); }, 1.0f },
        };

        // The static vector is built once and reused on every call.
        return cases;
    }
} // namespace

TEST (ValueTexts, RowFormattersAndParsers)
{
    for (const auto& c : rowCases())
    {
        // A fresh rig for each case keeps one case's range from reaching the next.
        ModelRig rig;
        rig.set ("range", c.range);

        const auto outcome = c.call (rig.processor);

        if (const auto* text = std::get_if<juce::String> (&c.expected))
        {
            // If the outcome holds the wrong alternative, the assertion stops the test before
            // std::get could throw.
            ASSERT_TRUE (std::holds_alternative<juce::String> (outcome)) << c.what;
            EXPECT_EQ (std::get<juce::String> (outcome), *text) << c.what;
        }
        else
        {
            ASSERT_TRUE (std::holds_alternative<float> (outcome)) << c.what;
            // FLOAT_EQ allows four units in the last place, enough to absorb rounding in the
            // parsing arithmetic.
            EXPECT_FLOAT_EQ (std::get<float> (outcome), std::get<float> (c.expected)) << c.what;
        }
    }
}

TEST (ValueTexts, AmountFollowsTheStageRange)
{
    // The same Amount reads as a different count, and a typed count lands on a different
    // Amount, once the range changes.
    ModelRig rig;

    // An Amount of 0.75 is three quarters of each maximum. Typing 24 gives 24 divided by the
    // maximum: 24 / 32 = 0.75, down to 24 / 256 = 0.09375.
    const std::vector<std::tuple<float, const char*, float>> cases{
        { 0.0f, "24", 0.75f },
        { third, "48", 0.375f },
        { 2.0f / 3.0f, "96", 0.1875f },
        { 1.0f, "192", 0.09375f },
    };

    for (const auto& [range, text, typed24] : cases)
    {
        rig.set ("range", range);
        EXPECT_EQ (amountText (rig.processor, 0.75f), text) << range;
        EXPECT_FLOAT_EQ (parseAmount (rig.processor, "24"), typed24) << range;
    }
}
