/*
 * Checks how TarvenceAudioProcessor turns knob values into filter coefficients and stage counts,
 * reading its internals through EngineProbe after enginetest::prepare. Each coefficient set is
 * checked through g = a2 / a1, whose arctangent gives back the centre frequency, together with k
 * from the pinch knob, the feedback gain and norm, and the wet mix. Stage tests cover targetStages
 * from amount and range, how setStageCount starts crossfades and clamps counts, and band mode,
 * where each stage gets its own centre spread log-uniformly over a band and results are cached by
 * knob key.
 */
#include "EngineProbe.h"
#include "EngineTestUtils.h"

#include <gtest/gtest.h>

#include <cmath>

using enginetest::setReal;
using Knobs = TarvenceAudioProcessor::Knobs;

namespace
{
    constexpr double pi = 3.14159265358979323846;

    // Mix is fixed at 1 and feedback keeps its Knobs default unless a test sets it.
    Knobs makeKnobs (double frequency, double pinch, double spread, double width)
    {
        Knobs k;
        k.frequency = frequency;
        k.pinch = pinch;
        k.spread = spread;
        k.width = width;
        k.mix = 1.0;
        return k;
    }

    // The centre frequency a coefficient set was built for, from g = a2 / a1 = tan (pi f / rate).
    double centreOf (const TarvenceAudioProcessor::Coeffs& c, double rate)
    {
        // Inverts g = tan (π f / rate): at 48 kHz, g = 0.0130907 gives back 200 Hz.
        return std::atan (c.a2 / c.a1) * rate / pi;
    }
} // namespace

TEST (Coefficients, DefaultKnobsAt48k)
{
    TarvenceAudioProcessor p;
    enginetest::prepare (p);
    EngineProbe probe { p };

    for (const auto* c : { &probe.coeffsLeft(), &probe.coeffsRight() })
    {
        const auto g = c->a2 / c->a1;
        // Default knobs give a 200 Hz centre and k = 2 in both channels.
        EXPECT_NEAR (g, 0.0130907, 1e-7);
        EXPECT_NEAR (c->a1, 0.974324, 1e-6);
        EXPECT_NEAR (c->a2, 0.0127546, 1e-7);
        EXPECT_NEAR (c->a3, 0.000166967, 1e-9);
        EXPECT_EQ (c->k, 2.0);
    }
    EXPECT_NEAR (centreOf (probe.coeffsLeft(), 48000.0), 200.00002, 1e-4);
    EXPECT_FALSE (probe.bandMode());
    EXPECT_EQ (probe.feedbackGain(), 0.0);
    EXPECT_EQ (probe.feedbackNorm(), 1.0);
    EXPECT_EQ (probe.wetMix(), 1.0);
}

TEST (Coefficients, KnobMappings)
{
    TarvenceAudioProcessor p;
    enginetest::prepare (p);
    EngineProbe probe { p };

    // f0 = 1000 Hz, Q = 0.5
    p.updateCoefficients (makeKnobs (std::log (50.0) / std::log (1000.0), 0.0, 0.0, 0.0));
    // The frequency knob maps x to 20 × 1000^x Hz, so x = log 50 / log 1000 lands on 1000 Hz.
    EXPECT_NEAR (probe.coeffsLeft().a2 / probe.coeffsLeft().a1, 0.0655435, 2e-7);
    EXPECT_NEAR (probe.coeffsLeft().a1, 0.880760, 2e-6);
    EXPECT_NEAR (probe.coeffsLeft().a2, 0.0577281, 2e-7);
    EXPECT_NEAR (probe.coeffsLeft().a3, 0.00378370, 2e-8);

    // The ends of the frequency knob land exactly on 20 Hz and 20 kHz.
    p.updateCoefficients (makeKnobs (0.0, 0.0, 0.0, 0.0));
    EXPECT_NEAR (centreOf (probe.coeffsLeft(), 48000.0), 20.0, 1e-9);
    p.updateCoefficients (makeKnobs (1.0, 1.0, 0.0, 0.0));
    EXPECT_NEAR (centreOf (probe.coeffsLeft(), 48000.0), 20000.0, 1e-6);
    // Pinch sets k = 1 / Q: pinch 0 gives 2, pinch 0.5 gives 1 / 1.46875 and pinch 1 gives 1 / 16.
    EXPECT_EQ (probe.coeffsLeft().k, 0.0625);

    p.updateCoefficients (makeKnobs (0.5, 0.5, 0.0, 0.0));
    EXPECT_EQ (probe.coeffsLeft().k, 1.0 / 1.46875);

    // Spread puts the channels an octave apart at 100, with no 20 Hz floor in uniform mode.
    p.updateCoefficients (makeKnobs (0.0, 0.0, 1.0, 0.0));
    // Spread 1 divides the left centre by √2 and multiplies the right by √2, so from 20 Hz the
    // left lands at about 14.14 Hz.
    EXPECT_NEAR (centreOf (probe.coeffsLeft(), 48000.0), 20.0 / std::sqrt (2.0), 1e-9);
    EXPECT_NEAR (centreOf (probe.coeffsRight(), 48000.0), 20.0 * std::sqrt (2.0), 1e-9);

    Knobs fb = makeKnobs (0.3, 0.0, 0.0, 0.0);
    // The gain is 0.97 × feedback while the norm is the same for either sign; mix 0.25 passes
    // straight to the wet mix.
    for (auto feedback : { 1.0, -1.0 })
    {
        fb.feedback = feedback;
        fb.mix = 0.25;
        p.updateCoefficients (fb);
        EXPECT_EQ (probe.feedbackGain(), 0.97 * feedback);
        EXPECT_NEAR (probe.feedbackNorm(), 0.2431049, 1e-7);
        EXPECT_EQ (probe.wetMix(), 0.25);
    }
}

TEST (Coefficients, UniformCentreIsCappedBelowNyquist)
{
    TarvenceAudioProcessor p;
    enginetest::prepare (p, 44100.0);
    EngineProbe probe { p };

    p.updateCoefficients (makeKnobs (1.0, 0.0, 1.0, 0.0));
    // At 44.1 kHz, 20 kHz × √2 ≈ 28.3 kHz would exceed Nyquist, so the right channel stops at
    // 21609 Hz, which is 0.98 × 22050; the left, about 14.1 kHz, is unaffected.
    EXPECT_NEAR (centreOf (probe.coeffsRight(), 44100.0), 21609.0, 1e-6);
    EXPECT_NEAR (centreOf (probe.coeffsLeft(), 44100.0), 20000.0 / std::sqrt (2.0), 1e-3);
}

TEST (StageCount, TargetFromAmountAndRange)
{
    struct Case
    {
        float amount;
        int rangeIndex;
        int stages;
    };
    // Range index n allows 32 × 2^n stages, and amount × maximum rounds to nearest with halves
    // going up: 0.515625 × 32 = 16.5 gives 17, and 0.001 × 256 = 0.256 gives 0.
    const Case cases[] = {
        { 0.0f, 3, 0 },        { 1.0f, 3, 256 },        { 0.5f, 0, 16 },      { 0.515625f, 0, 17 },
        { 1.0f, 0, 32 },       { 1.0f, 1, 64 },         { 1.0f, 2, 128 },     { 0.5f, 3, 128 },
        { 0.0078125f, 2, 1 },  { 0.00390625f, 2, 1 },   { 0.001f, 3, 0 },     { 0.501953125f, 3, 129 },
    };

    TarvenceAudioProcessor p;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "amount " << c.amount << " range " << c.rangeIndex);
        setReal (p, "amount", c.amount);
        setReal (p, "range", (float) c.rangeIndex);
        EXPECT_EQ (p.targetStages(), c.stages);
    }
}

TEST (StageCount, SetStageCountStartsAndRestartsCrossfades)
{
    TarvenceAudioProcessor p;
    // With the default range, an amount of 20/32 gives 20 stages once prepared.
    setReal (p, "amount", 20.0f / 32.0f);
    enginetest::prepare (p);
    EngineProbe probe { p };
    ASSERT_EQ (probe.stageCount(), 20);
    // Preparing leaves the stage crossfade counter at 64.
    EXPECT_EQ (probe.stageFade(), 64);

    // Every stage is filled with marker values so it shows which ones get zeroed.
    for (int i = 0; i < 256; ++i)
        probe.stagesLeft()[(size_t) i] = probe.stagesRight()[(size_t) i] = { 0.5, -0.25 };

    p.setStageCount (10); // shrinking keeps the states of the stages that leave
    EXPECT_EQ (probe.stageCount(), 10);
    EXPECT_EQ (probe.previousStageCount(), 20);
    // Each change of count restarts the fade counter at 0.
    EXPECT_EQ (probe.stageFade(), 0);
    EXPECT_EQ (probe.stagesLeft()[15].ic1eq, 0.5);

    p.setStageCount (10); // the same count leaves a running crossfade alone
    EXPECT_EQ (probe.previousStageCount(), 20);

    p.setStageCount (20); // growing zeroes the stages that join, in both channels
    EXPECT_EQ (probe.previousStageCount(), 10);
    EXPECT_EQ (probe.stageFade(), 0);
    for (int i = 0; i < 256; ++i)
    {
        const auto joined = i >= 10 && i < 20;
        EXPECT_EQ (probe.stagesLeft()[(size_t) i].ic1eq, joined ? 0.0 : 0.5) << i;
        EXPECT_EQ (probe.stagesRight()[(size_t) i].ic2eq, joined ? 0.0 : -0.25) << i;
    }

    // Counts are clamped to 0 to 256, and the previous count records the clamped value, 256.
    p.setStageCount (1000);
    EXPECT_EQ (probe.stageCount(), 256);
    p.setStageCount (-4);
    EXPECT_EQ (probe.stageCount(), 0);
    EXPECT_EQ (probe.previousStageCount(), 256);
}

TEST (BandMode, StagesSpreadLogUniformlyOverTheBand)
{
    TarvenceAudioProcessor p;
    // 8 stages, so the band is cut into 8 slices.
    setReal (p, "amount", 8.0f / 32.0f);
    enginetest::prepare (p);
    EngineProbe probe { p };
    ASSERT_EQ (probe.stageCount(), 8);

    const auto frequency = 0.5;
    const auto width = 2.0;
    const auto spread = 0.5;
    p.updateCoefficients (makeKnobs (frequency, 0.25, spread, width));
    ASSERT_TRUE (probe.bandMode());

    // f0 = 20 × √1000 ≈ 632.5 Hz, computed in float. Spread 0.5 moves each channel by 2^0.25 ≈
    // 1.19, and width 2 makes the band run from fc / 2 to 2 fc.
    const auto f0 = (double) (std::pow (1000.0f, 0.5f) * 20.0f);
    const auto rs = std::pow (2.0, 0.5 * spread);
    const auto rw = std::pow (2.0, 0.5 * width);

    for (auto [fc, coeffs] : { std::pair { f0 / rs, &probe.bandLeft() }, std::pair { f0 * rs, &probe.bandRight() } })
    {
        const auto lo = fc / rw;
        const auto hi = fc * rw;
        for (int i = 0; i < 8; ++i)
            EXPECT_NEAR (centreOf ((*coeffs)[(size_t) i], 48000.0) / (lo * std::pow (hi / lo, (i + 0.5) / 8.0)), 1.0, 1e-12) << i;
        // Only the first stageCount entries are written.
        EXPECT_EQ ((*coeffs)[8].a1, 1.0) << "entries past the count stay untouched";
    }
}

TEST (BandMode, BandIsBoundedTo20HzAndFMax)
{
    TarvenceAudioProcessor p;
    setReal (p, "amount", 1.0f);
    enginetest::prepare (p, 44100.0);
    EngineProbe probe { p };

    // Frequency 0 with spread 1 pushes the left band below 20 Hz, so all 32 stages sit at the 20
    // Hz floor.
    p.updateCoefficients (makeKnobs (0.0, 0.0, 1.0, 0.01));
    for (int i = 0; i < 32; ++i)
        EXPECT_NEAR (centreOf (probe.bandLeft()[(size_t) i], 44100.0), 20.0, 1e-9) << i;

    // With fc = 20 kHz and width 10, rw = 32 gives lo = 625 Hz while hi is bounded to 20 kHz, so
    // the top of 32 slices sits at 20000 × 32^(−0.5/32).
    p.updateCoefficients (makeKnobs (1.0, 0.0, 0.0, 10.0));
    EXPECT_NEAR (centreOf (probe.bandRight()[31], 44100.0), 20000.0 * std::pow (20000.0 / 625.0, -0.5 / 32.0), 1e-6);
    for (int i = 0; i < 32; ++i)
        EXPECT_LT (centreOf (probe.bandRight()[(size_t) i], 44100.0), 20000.0);
}

TEST (BandMode, CacheSkipsUnchangedKnobsAndShrinkingFadeKeepsOldSpacing)
{
    TarvenceAudioProcessor p;
    setReal (p, "amount", 1.0f);
    enginetest::prepare (p);
    EngineProbe probe { p };
    ASSERT_EQ (probe.stageCount(), 32);

    const auto knobs = makeKnobs (0.4, 0.0, 0.0, 3.0);
    p.updateCoefficients (knobs);
    // A copy taken under the 32-stage spacing, to compare against.
    const auto before = probe.bandLeft();

    // A shrinking crossfade keeps stages 16..31 where the 32-stage chain had them,
    // while the 16 stages in force take the new spacing.
    p.setStageCount (16);
    // Stages 16 to 31, still fading out, keep their old coefficients, while stage 0 takes the
    // 16-stage spacing.
    p.updateCoefficients (knobs);
    for (int i = 16; i < 32; ++i)
        EXPECT_EQ (probe.bandLeft()[(size_t) i].a1, before[(size_t) i].a1) << i;
    EXPECT_NE (probe.bandLeft()[0].a1, before[0].a1);

    // Same key: nothing is recomputed, even if the sample rate was changed behind its back.
    probe.setSampleRate (96000.0);
    // Copied after the rate change; an unchanged knob key must leave every entry as it was.
    const auto cached = probe.bandLeft();
    p.updateCoefficients (knobs);
    EXPECT_EQ (probe.bandLeft()[3].a2, cached[3].a2);
}
