/*
 * Tests the editor's chain model against a real processor. It covers lookup of parameters by ID,
 * the mapping of the stage range, the settings derived for a table of parameter scenarios, and the
 * figures shown in the header. The delay of a single section is checked against a numerical phase
 * slope computed here from the stage's five coefficients. The delay of the whole chain is checked
 * against the sum of those slopes, converted to milliseconds. ModelRig supplies the processor and
 * the three parameters that settingsOf and peakDelayText hold on to; each test sets normalised
 * values through it before it reads the derived settings.
 */
#include "ModelRig.h"
#include "card/BareProcessor.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <complex>
#include <string>
#include <tuple>
#include <vector>

using modeltest::ModelRig;

namespace
{
    // Two pi, used as twoPi * hz / rate to turn hertz into radians per sample.
    constexpr double twoPi = 6.283185307179586476925;

    //==============================================================================
    // The section's response from all five coefficients, so that a wrong numerator is
    // caught as well as a wrong group-delay formula. Extended precision keeps the phase
    // differences below clean even where the denominator nearly cancels at low w.
    std::complex<long double> response (const editorui::Stage& s, long double w)
    {
        using C = std::complex<long double>;
        // z is e^(-jw), the unit delay evaluated on the unit circle, so b1 and a1 multiply z and
        // b2 and a2 multiply z squared.
        const auto z = std::polar (1.0L, -w);
        return (C (s.b0) + (long double) s.b1 * z + (long double) s.b2 * z * z)
               / (C (1.0L) + (long double) s.a1 * z + (long double) s.a2 * z * z);
    }

    // Negative derivative of the phase by central differences. The step is kept well
    // inside the section's bandwidth (about w / q) so that the sharpest sections are
    // still resolved; the phase difference is taken as the angle of a quotient, so it
    // never wraps.
    double numericalDelay (const editorui::Stage& s, double w, double q)
    {
        // For example, 200 Hz at 48 kHz gives w = 0.02618, and with q = 0.5 the step is 1e-5 *
        // 0.05236 = 5.24e-7.
        const auto h = 1.0e-5L * (long double) (w / q);
        // The arg of the quotient is the phase difference itself, in (-pi, pi]; dividing it by the
        // 2h span gives the central difference.
        return (double) (-std::arg (response (s, (long double) w + h) / response (s, (long double) w - h))
                         / (2.0L * h));
    }

    void expectDelayMatches (const editorui::Stage& s, double w, double q, const std::string& where)
    {
        const auto expected = numericalDelay (s, w, q);
        // The tolerance is 1e-6 samples plus one part in a million of the expected delay.
        EXPECT_NEAR (s.delaySamples (w), expected, 1.0e-6 + 1.0e-6 * std::abs (expected)) << where;
        // Every tested frequency must also have a magnitude of 1 to within 1e-9.
        EXPECT_NEAR ((double) std::abs (response (s, w)), 1.0, 1.0e-9) << "not an allpass, " << where;
    }
} // namespace

//==============================================================================
TEST (ChainModelLookup, FindsRangedParametersByExactId)
{
    TarvenceAudioProcessor processor;

    // Each ID is paired with the display name that its parameter reports.
    const std::vector<std::pair<const char*, const char*>> known{
        { "amount", "Amount" },     { "frequency", "Frequency" }, { "pinch", "Pinch" }, { "range", "Stage Range" },
        { "feedback", "Feedback" }, { "spread", "Spread" },       { "mix", "Mix" },     { "width", "Width" },
    };

    for (const auto& [id, name] : known)
    {
        auto* p = editorui::findParameter (processor, id);
        ASSERT_NE (p, nullptr) << id;
        EXPECT_EQ (p->getName (64), name);
    }

    // Matching is exact: a different case, a trailing space, an empty ID and an unknown ID all
    // give null.
    for (const auto* missing : { "Amount", "amount ", "", "byps", "bypass" })
        EXPECT_EQ (editorui::findParameter (processor, missing), nullptr) << "'" << missing << "'";
}

TEST (ChainModelLookup, SkipsParametersThatAreNotRanged)
{
    // A plain hosted parameter can carry the same ID; the editor needs the ranged one.
    struct Plain final : public juce::HostedAudioProcessorParameter
    {
        juce::String getParameterID() const override { return "amount"; }
        float getValue() const override { return 0.0f; }
        void setValue (float) override {}
        float getDefaultValue() const override { return 0.0f; }
        juce::String getName (int) const override { return "Plain"; }
        juce::String getLabel() const override { return {}; }
        float getValueForText (const juce::String&) const override { return 0.0f; }
    };

    struct Rig final : public controltest::BareProcessor
    {
        Rig()
        {
            // The plain parameter is added first, so a lookup that returned the first ID match
            // would find it and fail the check on the name.
            addParameter (new Plain());
            addParameter (new juce::AudioParameterFloat (juce::ParameterID{ "amount", 1 }, "Ranged", 0.0f, 1.0f, 0.5f));
        }
    } rig;

    auto* found = editorui::findParameter (rig, "amount");
    ASSERT_NE (found, nullptr);
    EXPECT_EQ (found->getName (64), "Ranged");
}

TEST (ChainModelRange, EachChoiceDoublesTheMaximum)
{
    ModelRig rig;

    // Each of the four range choices doubles the maximum of the one before: 32, 64, 128, 256.
    const std::vector<std::pair<float, int>> cases{
        { 0.0f, 32 }, { 1.0f / 3.0f, 64 }, { 2.0f / 3.0f, 128 }, { 1.0f, 256 }
    };

    for (const auto& [normalised, maximum] : cases)
    {
        rig.set ("range", normalised);
        EXPECT_EQ (editorui::rangeOf (rig.processor), maximum) << normalised;
    }
}

//==============================================================================
namespace
{
    // A sentinel rate for rows that skip prepare().
    constexpr double noRate = -1.0; // the host has not prepared the processor yet

    struct Scenario
    {
        const char* name;
        double hostRate;
        // All five are normalised values that are fed straight to the parameters.
        float amount, range, frequency, pinch, width; // normalised

        double modelRate;
        int stages;
        double centre, q, bandLow, bandHigh;
        size_t listSize;
        const char* value; // the header readout; null where no figure is pinned
        const char* unit;
    };

    constexpr float third = 1.0f / 3.0f;

    // The table spells out the expected mapping. A width of 0.5 gives a band of five octaves
    // centred geometrically on 200 Hz: 200 / 2^2.5 = 35.355 up to 200 * 2^2.5 = 1131.371. At full
    // width, the band is clamped at 20 Hz (20 up to 640) and at 20 kHz (625 up to 20000). At 32
    // kHz, the top frequency and the band's top are 15680, which is 0.49 of the rate. An Amount of
    // 0 gives 0 stages, and a stage list is expected only when the width is non-zero and stages
    // remain.
    const Scenario scenarios[]{
        { "defaults, no rate yet", noRate, 0.5f, 0, third, 0, 0, 48000, 16, 200, 0.5, 200, 200, 0, "50", "ms" },
        { "defaults at 48k", 48000, 0.5f, 0, third, 0, 0, 48000, 16, 200, 0.5, 200, 200, 0, "50", "ms" },
        { "width 5", 48000, 0.5f, 0, third, 0, 0.5f, 48000, 16, 200, 0.5, 35.355, 1131.371, 16, "73", "ms" },
        { "256 stages, pinch 1", 48000, 1, 1, third, 1, 0, 48000, 256, 200, 16, 200, 200, 0, "13.04", "s" },
        { "pinch 0.5", 48000, 0.5f, 0, third, 0.5f, 0, 48000, 16, 200, 1.46875, 200, 200, 0, nullptr, nullptr },
        { "amount 0", 48000, 0, 0, third, 0, 0, 48000, 0, 200, 0.5, 200, 200, 0, "0.0", "ms" },
        { "amount 0 in band mode", 48000, 0, 1, third, 1, 1, 48000, 0, 200, 16, 20, 6400, 0, "0.0", "ms" },
        { "width 10 at 20 Hz", 48000, 0.5f, 0, 0, 0, 1, 48000, 16, 20, 0.5, 20, 640, 16, nullptr, nullptr },
        { "width 10 at the top, 44.1k", 44100, 0.5f, 0, 1, 0, 1, 44100, 16, 20000, 0.5, 625, 20000, 16, nullptr,
          nullptr },
        { "top at 32k", 32000, 0.5f, 0, 1, 0, 0, 32000, 16, 15680, 0.5, 15680, 15680, 0, nullptr, nullptr },
        { "width 10 at the top, 32k", 32000, 0.5f, 0, 1, 0, 1, 32000, 16, 15680, 0.5, 490, 15680, 16, nullptr,
          nullptr },
    };

    class ChainModelScenario : public ::testing::TestWithParam<Scenario>
    {
    protected:
        void SetUp() override
        {
            const auto& s = GetParam();
            // Rows marked noRate never call prepare(), so the model has to fall back to the 48000
            // rate expected in the first row.
            if (s.hostRate != noRate)
                rig.prepare (s.hostRate);

            rig.set ("amount", s.amount);
            rig.set ("range", s.range);
            rig.set ("frequency", s.frequency);
            rig.set ("pinch", s.pinch);
            rig.set ("width", s.width);
        }

        ModelRig rig;
    };
} // namespace

TEST_P (ChainModelScenario, SettingsAndHeaderReadout)
{
    const auto& expected = GetParam();
    const auto s = rig.settings();

    EXPECT_EQ (s.sampleRate, expected.modelRate);
    EXPECT_EQ (s.stages, expected.stages);
    EXPECT_NEAR (s.frequency, expected.centre, 1.0e-3);
    // q is pinned almost exactly, while the frequency figures get 1e-3 of slack.
    EXPECT_NEAR (s.q, expected.q, 1.0e-12);
    EXPECT_NEAR (s.bandLow, expected.bandLow, 1.0e-3);
    EXPECT_NEAR (s.bandHigh, expected.bandHigh, 1.0e-3);
    EXPECT_EQ (s.stageList.size(), expected.listSize);

    // Only rows with a pinned figure check the header readout.
    if (expected.value != nullptr)
    {
        const auto [value, unit] = rig.header();
        EXPECT_EQ (value, expected.value);
        EXPECT_EQ (unit, expected.unit);
    }
}

// Test names may hold only letters, digits and underscores, so every other character is dropped:
// "width 10 at the top, 44.1k" becomes "width10atthetop441k".
INSTANTIATE_TEST_SUITE_P (Figures, ChainModelScenario, ::testing::ValuesIn (scenarios),
                          [] (const ::testing::TestParamInfo<Scenario>& param)
                          {
                              std::string name;
                              for (auto c : std::string (param.param.name))
                                  if (std::isalnum ((unsigned char) c))
                                      name += c;
                              return name;
                          });

//==============================================================================
TEST (ChainModelStages, BandCentresAreLogSpacedInsideTheBand)
{
    ModelRig rig;
    rig.prepare (48000.0);
    rig.set ("width", 0.5f);
    rig.set ("pinch", 0.6f);

    // A width of 0.5 makes a five-octave band, which turns the uniform chain into a list of 16
    // sections.
    const auto s = rig.settings();
    ASSERT_EQ (s.stageList.size(), 16u);

    // Each share of the band is the same ratio wide, and every centre sits mid-share.
    // A cookbook allpass turns the phase through exactly -pi at its centre.
    const auto share = std::pow (s.bandHigh / s.bandLow, 1.0 / 16.0);

    for (size_t i = 0; i < s.stageList.size(); ++i)
    {
        // Share i is centred at bandLow * share^(i + 0.5), so stage 0 sits half a share above
        // bandLow.
        const auto centre = s.bandLow * std::pow (share, (double) i + 0.5);
        // At its centre, a cookbook allpass section gives exactly -1 + 0j.
        const auto h = response (s.stageList[i], twoPi * centre / s.sampleRate);
        EXPECT_NEAR ((double) h.real(), -1.0, 1.0e-9) << "stage " << i;
        EXPECT_NEAR ((double) h.imag(), 0.0, 1.0e-9) << "stage " << i;
    }
}

TEST (ChainModelStages, SectionDelayMatchesThePhaseSlope)
{
    // The 8 kHz rate brings the centre close to Nyquist, where the filter is sharpest.
    const double rates[]{ 8000.0, 44100.0, 48000.0, 96000.0 };
    const float frequencies[]{ 0.0f, 0.2f, third, 0.6f, 0.9f, 1.0f };
    const float pinches[]{ 0.0f, 0.5f, 0.8f, 1.0f };
    // These multiples of the centre cluster around 1, where the delay peaks and changes fastest.
    const double around[]{ 0.1, 0.5, 0.9, 0.97, 1.0, 1.03, 1.2, 2.0, 5.0 };

    for (auto rate : rates)
    {
        ModelRig rig;
        rig.prepare (rate);

        for (auto f : frequencies)
        {
            rig.set ("frequency", f);

            for (auto p : pinches)
            {
                rig.set ("pinch", p);
                const auto s = rig.settings();
                // The uniform section that the model's centre, q and rate produce.
                const auto stage = editorui::makeStage (s.frequency, s.q, s.sampleRate);
                const auto centre = twoPi * s.frequency / s.sampleRate;

                for (auto k : around)
                {
                    const auto w = centre * k;
                    // Points at or above 3.1 rad are skipped, which keeps both difference samples
                    // below pi, the Nyquist frequency.
                    if (w < 3.1)
                        expectDelayMatches (stage, w, s.q,
                                            "rate " + std::to_string (rate) + ", centre " + std::to_string (s.frequency)
                                                + " Hz, q " + std::to_string (s.q) + ", at " + std::to_string (k)
                                                + " x centre");
                }
            }
        }
    }
}

TEST (ChainModelStages, ChainDelayAddsItsSectionsInMilliseconds)
{
    struct Setting
    {
        double rate;
        float amount, range, frequency, pinch, width;
    };

    const Setting settings[]{
        { 48000.0, 0.5f, 0.0f, third, 0.0f, 0.0f },
        { 44100.0, 1.0f, 1.0f, 0.5f, 0.7f, 0.0f },
        { 96000.0, 0.75f, 2.0f / 3.0f, 0.4f, 0.5f, 0.8f },
        { 32000.0, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f },
    };

    for (const auto& setting : settings)
    {
        ModelRig rig;
        rig.prepare (setting.rate);
        rig.set ("amount", setting.amount);
        rig.set ("range", setting.range);
        rig.set ("frequency", setting.frequency);
        rig.set ("pinch", setting.pinch);
        rig.set ("width", setting.width);

        const auto s = rig.settings();
        const auto uniform = editorui::makeStage (s.frequency, s.q, s.sampleRate);

        for (auto hz : { 25.0, 180.0, 1000.0, 7000.0 })
        {
            const auto w = twoPi * hz / s.sampleRate;
            double samples = 0.0;

            // With no stage list the chain is made of stages identical uniform sections; otherwise
            // each listed section adds its own delay. The step size uses s.q in both cases.
            if (s.stageList.empty())
                samples = s.stages * numericalDelay (uniform, w, s.q);
            else
                for (const auto& stage : s.stageList)
                    samples += numericalDelay (stage, w, s.q);

            // Samples become milliseconds through * 1000 / rate, so 48 samples at 48 kHz are 1 ms.
            const auto expectedMs = samples * 1000.0 / s.sampleRate;
            // The tolerance grows with the delay: 1e-6 ms plus one part in a million.
            EXPECT_NEAR (editorui::chainDelayMs (s, uniform, hz), expectedMs, 1.0e-6 * (1.0 + expectedMs))
                << "rate " << setting.rate << ", " << s.stages << " stages, width " << setting.width << ", at " << hz
                << " Hz";
        }
    }
}

//==============================================================================
TEST (ChainModelText, ThresholdsAndRounding)
{
    // Below 10 ms one decimal is shown, from 10 ms whole milliseconds, and from 1000 ms seconds
    // with two decimals. The branch is chosen on the unrounded value, so 9.96 reads "10.0" and
    // 999.6 reads "1000" ms. Exact halves go to the even neighbour: 10.5 gives "10" and 11.5 gives
    // "12".
    const std::vector<std::tuple<double, const char*, const char*>> cases{
        { 0.0, "0.0", "ms" },      { 9.94, "9.9", "ms" },   { 9.96, "10.0", "ms" },  { 10.0, "10", "ms" },
        { 10.4, "10", "ms" },      { 10.5, "10", "ms" },    { 11.5, "12", "ms" },    { 50.42, "50", "ms" },
        { 999.4, "999", "ms" },    { 999.6, "1000", "ms" }, { 1000.0, "1.00", "s" }, { 1234.5, "1.23", "s" },
        { 13040.0, "13.04", "s" },
    };

    for (const auto& [peakMs, value, unit] : cases)
    {
        const auto text = editorui::delayText (peakMs);
        EXPECT_EQ (text.first, value) << peakMs;
        EXPECT_EQ (text.second, unit) << peakMs;
    }
}
