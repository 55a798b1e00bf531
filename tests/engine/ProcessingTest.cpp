/*
 * Checks the engine's signal path against closed-form expectations: bit-exact passthrough at
 * amount 0, a one-sample soft-clipped feedback loop when the chain is empty, per-64-sample knob
 * ramps, band-mode switching, dry mix, crossfades between stage counts, mono handling, denormal
 * flushing, a flat magnitude response and agreement with the stage equations written out from
 * scratch. Most tests compare whole blocks with exact float equality, so each reference must
 * reproduce the engine's arithmetic in the same precision and order.
 */
#include "EngineProbe.h"
#include "EngineTestUtils.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace enginetest;

namespace
{
    std::vector<float> noise (int length, int seed)
    {
        // A seeded juce::Random makes each test's noise repeatable; values lie in -1 to 1.
        juce::Random r (seed);
        std::vector<float> v ((size_t) length);
        for (auto& x : v)
            x = r.nextFloat() * 2.0f - 1.0f;
        return v;
    }

    double softClip (double s)
    {
        // Identity within ±1; beyond that the excess goes through tanh, so the magnitude
        // approaches 2 without reaching it; 3 gives 1 + tanh 2, about 1.964.
        return std::abs (s) > 1.0 ? std::copysign (1.0 + std::tanh (std::abs (s) - 1.0), s) : s;
    }

    /** The chain-free feedback loop, one gain per sample: what amount 0 and mix 100 must give. */
    std::vector<float> feedbackLoop (const std::vector<float>& in, const std::vector<double>& gains, float& state)
    {
        std::vector<float> out (in.size());
        for (size_t i = 0; i < in.size(); ++i)
        {
            const auto g = gains[i];
            auto chainIn = in[i];
            // A zero gain skips both the feedback add and the output scaling, so the sample passes
            // unchanged.
            if (g != 0.0)
                chainIn = (float) ((double) in[i] + g * softClip ((double) state));
            // The state keeps the float-rounded chain input, so the next sample feeds back exactly
            // what was rounded.
            state = chainIn;
            // sqrt(1 - g²) scales the output down as feedback rises; at g 0.97 the factor is about
            // 0.243.
            out[i] = g != 0.0 ? (float) ((double) chainIn * std::sqrt (1.0 - g * g)) : chainIn;
        }
        return out;
    }

    /** A processor prepared with the given stage count and nothing but silence behind it. */
    std::unique_ptr<TarvenceAudioProcessor> preparedWithStages (int stages)
    {
        // At range 3, amount n/256 selects n stages, which the count and crossfade tests below
        // rely on.
        auto p = std::make_unique<TarvenceAudioProcessor>();
        setReal (*p, "range", 3.0f);
        setReal (*p, "amount", (float) stages / 256.0f);
        setReal (*p, "pinch", 0.4f);
        prepare (*p);
        return p;
    }
} // namespace

TEST (Processing, ZeroAmountWithoutFeedbackPassesInputBitForBit)
{
    TarvenceAudioProcessor p;
    setReal (p, "amount", 0.0f);
    setReal (p, "frequency", 0.8f);
    setReal (p, "width", 3.0f);
    prepare (p);

    auto left = noise (1000, 1);
    auto right = noise (1000, 2);
    const auto inLeft = left, inRight = right;
    run (p, left, &right);
    // Exact equality: amount 0 without feedback must not even re-round the samples.
    EXPECT_EQ (left, inLeft);
    EXPECT_EQ (right, inRight);
}

TEST (Processing, ZeroAmountFeedbackIsAOneSampleRecursionWithSoftClip)
{
    for (auto feedback : { 60.0f, -100.0f })
    {
        SCOPED_TRACE (feedback);
        TarvenceAudioProcessor p;
        setReal (p, "amount", 0.0f);
        setReal (p, "feedback", feedback);
        prepare (p, 48000.0, 1);

        // Loud enough that the fed-back state leaves -1..1 and meets the soft clip.
        auto in = noise (300, 3);
        for (auto& x : in)
            x *= 3.0f;
        auto out = in;
        run (p, out);

        // The expected gain is the knob's percentage times 0.01 times 0.97, so 60 gives 0.582; raw
        // reads the value after the parameter's rounding.
        const auto gain = (double) raw (p, "feedback") * 0.01 * 0.97;
        float state = 0.0f;
        EXPECT_EQ (out, feedbackLoop (in, std::vector<double> (in.size(), gain), state));
    }
}

TEST (Processing, SoftClipBendsLargeStatesTowardsTwo)
{
    TarvenceAudioProcessor p;
    setReal (p, "amount", 0.0f);
    setReal (p, "feedback", 100.0f);
    prepare (p, 48000.0, 1);

    // A state of 3 is fed back as (1 + tanh 2) times the gain.
    std::vector<float> in { 3.0f, 0.0f };
    run (p, in);
    // The second input is 0, so its output is only the clipped state 3 times the gain 0.97 times
    // sqrt(1 - 0.97²).
    EXPECT_FLOAT_EQ (in[1], (float) (0.97 * (1.0 + std::tanh (2.0)) * std::sqrt (1.0 - 0.97 * 0.97)));
}

TEST (Processing, KnobsRampPerSubBlockFromTheLastBlocksValues)
{
    // Feedback is the knob whose ramp shows directly in the output of a chain-free loop.
    struct Case
    {
        int blockSize;
        std::vector<double> fractions; // where each 64-sample sub-block sits on the way
    };
    // A 65-sample block has two sub-blocks, the first halfway to the target (0.5) and the second
    // on it; 512 has eight, at k/8.
    const Case cases[] = {
        { 1, { 1.0 } },
        { 64, { 1.0 } },
        { 65, { 0.5, 1.0 } },
        { 512, { 1.0 / 8, 2.0 / 8, 3.0 / 8, 4.0 / 8, 5.0 / 8, 6.0 / 8, 7.0 / 8, 1.0 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.blockSize);
        TarvenceAudioProcessor p;
        setReal (p, "amount", 0.0f);
        prepare (p, 48000.0, 1);

        // The warm-up runs at feedback 0, so the ramp starts from 0, and a zero gain leaves the
        // loop state equal to the last warm-up sample.
        auto warmUp = noise (10, 4);
        run (p, warmUp);

        setReal (p, "feedback", 80.0f);
        const auto target = (double) raw (p, "feedback") * 0.01;

        std::vector<double> gains;
        for (int i = 0; i < c.blockSize; ++i)
            gains.push_back (0.0 + (target - 0.0) * c.fractions[(size_t) (i / 64)] * 0.97);
        // The last sub-block sits exactly on the target.
        for (int i = 64 * ((int) c.fractions.size() - 1); i < c.blockSize; ++i)
            gains[(size_t) i] = target * 0.97;

        auto in = noise (c.blockSize, 5);
        auto out = in;
        run (p, out);

        // That warm-up sample is the fed-back state the first sample of the ramp sees.
        float state = warmUp.back();
        EXPECT_EQ (out, feedbackLoop (in, gains, state));
        // After the block the stored feedback knob equals the target fraction itself, without the
        // 0.97 factor.
        EXPECT_EQ (EngineProbe { p }.knobs().feedback, target);
    }
}

TEST (Processing, WidthRampDecidesBandModePerSubBlock)
{
    TarvenceAudioProcessor p;
    prepare (p);
    EngineProbe probe { p };

    std::vector<float> block (256, 0.0f);
    setReal (p, "width", 4.0f);
    run (p, block);
    EXPECT_TRUE (probe.bandMode());

    // Ramping down, only the last of the four sub-blocks reaches width 0.
    setReal (p, "width", 0.0f);
    run (p, block);
    EXPECT_FALSE (probe.bandMode());
}

TEST (Processing, MixZeroOutputsDryButKeepsTheChainRunning)
{
    auto wet = preparedWithStages (40);
    auto dry = preparedWithStages (40);
    setReal (*dry, "mix", 0.0f);
    setReal (*dry, "feedback", 30.0f);
    setReal (*wet, "feedback", 30.0f);

    // Ramp both to their settings first, then compare a block that sits at them.
    std::vector<float> silence (64, 0.0f), silence2 (64, 0.0f);
    run (*wet, silence);
    run (*dry, silence2);

    auto in = noise (256, 6);
    auto outDry = in;
    run (*dry, outDry);
    // Mix 0 returns the input bit for bit, even with 40 stages and feedback running.
    EXPECT_EQ (outDry, in);

    // Turning the mix back up shows a chain that kept running all along.
    setReal (*dry, "mix", 100.0f);
    std::vector<float> s3 (1, 0.0f), s4 (1, 0.0f);
    auto outWet = in;
    run (*wet, outWet);
    // A one-sample block reaches the new mix at once, so this sample is fully wet and matches the
    // wet engine's only if both chains hold the same state.
    run (*dry, s3);
    run (*wet, s4);
    EXPECT_EQ (s3, s4);
}

TEST (Processing, CountChangeCrossfadesFromOldTapToNewTap)
{
    // Growing or shrinking, both taps come from one running chain: a shrinking
    // count keeps the stages that leave running until the fade is over.
    const std::pair<int, int> cases[] = { { 16, 32 }, { 32, 16 } };

    for (const auto& [from, to] : cases)
    {
        SCOPED_TRACE (testing::Message() << from << " -> " << to);
        auto p = preparedWithStages (from);
        auto before = preparedWithStages (from);
        auto after = preparedWithStages (to);

        setReal (*p, "amount", (float) to / 256.0f);
        auto in = noise (200, 7);
        auto out = in, outBefore = in, outAfter = in;
        run (*p, out);
        run (*before, outBefore);
        run (*after, outAfter);

        for (size_t i = 0; i < in.size(); ++i)
        {
            // The crossfade weight rises by 1/64 (0.015625) per sample, so sample 32 is half old
            // tap and half new, and from sample 64 on only the new tap remains.
            const auto t = (float) std::min ((int) i, 64) * 0.015625f;
            const auto expected = i < 64 ? outBefore[i] * (1.0f - t) + t * outAfter[i] : outAfter[i];
            ASSERT_EQ (out[i], expected) << i;
        }
    }
}

TEST (Processing, CrossfadeFromAndToTheChainInput)
{
    auto p = preparedWithStages (0);
    setReal (*p, "amount", 10.0f / 256.0f);
    auto in = noise (100, 9);
    auto out = in;
    run (*p, out);
    EXPECT_EQ (out[0], in[0]) << "the first frame is all old tap, which is the input itself";
    EXPECT_NE (out[10], in[10]);

    setReal (*p, "amount", 0.0f);
    auto tail = noise (100, 10);
    auto outTail = tail;
    run (*p, outTail);
    // Once the 64-sample fade back to 0 stages is over, the output is the input again, bit for
    // bit.
    for (size_t i = 64; i < tail.size(); ++i)
        ASSERT_EQ (outTail[i], tail[i]) << i;
}

TEST (Processing, CountChangeDuringACrossfadeRestartsItFromTheCountInForce)
{
    auto p = preparedWithStages (16);
    EngineProbe probe { *p };

    setReal (*p, "amount", 32.0f / 256.0f);
    std::vector<float> block (20, 0.1f);
    run (*p, block);
    // The fade counts samples: 20 after one 20-sample block.
    EXPECT_EQ (probe.stageFade(), 20);
    EXPECT_EQ (probe.previousStageCount(), 16);

    run (*p, block); // same count: the crossfade runs on
    EXPECT_EQ (probe.stageFade(), 40);

    setReal (*p, "amount", 24.0f / 256.0f);
    std::vector<float> one (1, 0.1f);
    run (*p, one);
    // A new count mid-fade makes the count then in force (32) the old tap and restarts the fade at
    // the block's single sample.
    EXPECT_EQ (probe.previousStageCount(), 32);
    EXPECT_EQ (probe.stageCount(), 24);
    EXPECT_EQ (probe.stageFade(), 1);

    std::vector<float> empty;
    setReal (*p, "amount", 8.0f / 256.0f);
    run (*p, empty); // an empty block still puts a new count in force, but the fade waits for samples
    EXPECT_EQ (probe.stageCount(), 8);
    EXPECT_EQ (probe.stageFade(), 0);
}

TEST (Processing, MonoProcessesChannelZeroWithTheLeftMembers)
{
    // Spread 70 gives the two channels different centres, so stereo right differs while left
    // matches mono.
    auto stereo = preparedWithStages (50);
    auto mono = std::make_unique<TarvenceAudioProcessor>();
    setReal (*mono, "range", 3.0f);
    setReal (*mono, "amount", 50.0f / 256.0f);
    setReal (*mono, "pinch", 0.4f);
    setReal (*mono, "spread", 70.0f);
    setReal (*stereo, "spread", 70.0f);
    prepare (*mono, 48000.0, 1);
    prepare (*stereo);

    auto in = noise (300, 11);
    auto outMono = in, outLeft = in, outRight = in;
    run (*mono, outMono);
    run (*stereo, outLeft, &outRight);
    EXPECT_EQ (outMono, outLeft);
    EXPECT_NE (outMono, outRight);

    std::vector<float> ring (4096);
    mono->copySpectrumInput (ring.data());
    // The spectrum ring's newest frame is the mono output's last sample.
    EXPECT_EQ (ring.back(), outMono.back());
}

TEST (Processing, LongSilenceAfterFeedbackLeavesNoDenormalsOrNans)
{
    // All 256 stages, 99 % feedback and pinch 1, which gives the lowest damping k, make the
    // longest-ringing tail to decay towards denormals.
    auto p = preparedWithStages (256);
    setReal (*p, "feedback", 99.0f);
    setReal (*p, "pinch", 1.0f);
    auto burst = noise (512, 12);
    run (*p, burst);

    std::vector<float> block (4096, 0.0f);
    // 40 blocks of 4096 samples is about 3.4 s at 48 kHz.
    for (int i = 0; i < 40; ++i)
    {
        std::fill (block.begin(), block.end(), 0.0f);
        run (*p, block);
    }
    for (auto x : block)
    {
        ASSERT_TRUE (std::isfinite (x));
        // Only exact zero or a normal float passes; any subnormal output fails.
        ASSERT_TRUE (x == 0.0f || std::fpclassify (x) == FP_NORMAL);
    }
}

TEST (Processing, ChainIsAllpass)
{
    // Flat magnitude: the energy of a long impulse response matches the impulse's.
    for (auto width : { 0.0f, 6.0f })
    {
        SCOPED_TRACE (width);
        auto p = preparedWithStages (128);
        setReal (*p, "width", width);
        std::vector<float> warm (64, 0.0f);
        // A silent block first lets the width ramp reach its setting before the impulse.
        run (*p, warm);

        // Four seconds at 48 kHz, long enough for the tail to decay so that an allpass response
        // carries the impulse's energy of 1.
        auto response = impulse (48000 * 4);
        run (*p, response);
        double energy = 0.0;
        for (auto x : response)
            energy += (double) x * x;
        EXPECT_NEAR (energy, 1.0, 1e-3);
    }
}

namespace
{
    /** The chain written out from its equations alone, for one channel at fixed knobs. */
    std::vector<float> referenceChain (const std::vector<float>& in, int stages, float frequency, float pinch,
                                       double spread, double width, bool rightChannel, double rate)
    {
        constexpr double pi = 3.14159265358979323846;
        // The frequency knob maps exponentially from 20 Hz to 20 kHz; 0.45 gives 20 * 1000^0.45,
        // about 447 Hz, computed in float as the expected values require.
        const auto f0 = (double) (std::pow (1000.0f, frequency) * 20.0f);
        // Damping from pinch: 0 gives k = 2, 1 gives k = 1/16, and 0.5 gives 1/1.46875, about
        // 0.681.
        const auto k = 1.0 / (double) (std::pow (pinch, 4.0f) * 15.5f + 0.5f);
        // Spread is a fraction here; 1 puts the channels half an octave either side of f0.
        const auto rs = std::pow (2.0, 0.5 * spread);
        const auto centre = rightChannel ? f0 * rs : f0 / rs;

        // Every centre is capped at 0.49 of the rate, which the 44.1 kHz case reaches on the right
        // channel.
        std::vector<double> centres ((size_t) stages, std::min (0.49 * rate, centre));
        if (width > 0.0)
        {
            const auto fMax = std::min (0.49 * rate, 20000.0);
            // The band spans width octaves around the centre, clamped to 20 Hz up to the lesser of
            // 0.49 of the rate and 20 kHz.
            const auto rw = std::pow (2.0, 0.5 * width);
            const auto lo = juce::jlimit (20.0, fMax, centre / rw);
            const auto hi = juce::jlimit (20.0, fMax, centre * rw);
            // Stages sit at the geometric midpoints of equal log slices; with 2 stages they are at
            // lo*(hi/lo)^0.25 and lo*(hi/lo)^0.75.
            for (int i = 0; i < stages; ++i)
                centres[(size_t) i] = lo * std::exp (std::log (hi / lo) * (i + 0.5) / stages);
        }

        std::vector<double> s1 ((size_t) stages, 0.0), s2 ((size_t) stages, 0.0);
        std::vector<float> out;
        for (auto x : in)
        {
            auto signal = x;
            for (size_t i = 0; i < (size_t) stages; ++i)
            {
                // A trapezoidal state-variable filter per stage; s1 and s2 update as twice the new
                // value minus the old state, and v - 2k*bp is the allpass output.
                const auto g = std::tan (pi * centres[i] / rate);
                const auto a1 = 1.0 / ((k + g) * g + 1.0);
                const auto a2 = g * a1;
                const auto a3 = g * a2;
                const auto v = (double) signal;
                const auto bp = a1 * s1[i] + a2 * (v - s2[i]);
                const auto lp = s2[i] + a2 * s1[i] + a3 * (v - s2[i]);
                s1[i] = 2.0 * bp - s1[i];
                s2[i] = 2.0 * lp - s2[i];
                // Each stage's output is rounded to float before the next stage, while arithmetic
                // inside a stage stays in double.
                signal = (float) (v - 2.0 * k * bp);
            }
            out.push_back (signal);
        }
        return out;
    }
} // namespace

TEST (Processing, ChainFollowsTheStageEquations)
{
    struct Case
    {
        int stages;
        float frequency, pinch, spread, width;
        double rate;
    };
    const Case cases[] = {
        { 37, 0.45f, 0.3f, 60.0f, 0.0f, 48000.0 },
        { 64, 0.98f, 0.8f, 100.0f, 0.0f, 44100.0 }, // right centre capped below Nyquist
        { 50, 0.6f, 0.5f, 40.0f, 3.5f, 48000.0 },   // band mode
        { 12, 0.05f, 0.1f, 100.0f, 8.0f, 96000.0 }, // band bounded at 20 Hz
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.stages << " stages, width " << c.width);
        TarvenceAudioProcessor p;
        setReal (p, "range", 3.0f);
        setReal (p, "amount", (float) c.stages / 256.0f);
        setReal (p, "frequency", c.frequency);
        setReal (p, "pinch", c.pinch);
        setReal (p, "spread", c.spread);
        setReal (p, "width", c.width);
        prepare (p, c.rate);

        const auto inLeft = noise (700, 13), inRight = noise (700, 14);
        auto left = inLeft, right = inRight;
        run (p, left, &right);

        // Spread goes in as a fraction and width in octaves, both read after the parameters'
        // rounding.
        const auto spread = (double) raw (p, "spread") * 0.01;
        const auto width = (double) raw (p, "width");
        EXPECT_EQ (left, referenceChain (inLeft, c.stages, raw (p, "frequency"), raw (p, "pinch"), spread, width, false, c.rate));
        EXPECT_EQ (right, referenceChain (inRight, c.stages, raw (p, "frequency"), raw (p, "pinch"), spread, width, true, c.rate));
    }
}
