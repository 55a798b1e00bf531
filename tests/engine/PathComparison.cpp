/*
 * Runs a scenario on a fresh engine, collecting every output block and then the final stage
 * states, spectrum ring, feedback states and scope ring, and compares two such recordings by exact
 * bit pattern. The driver records each scenario, in mono and stereo, once on the plain sample loop
 * as reference, then once more under each vector unit Highway has compiled and the machine
 * supports, forcing that unit and checking that the fast path agrees. chainScenarios supplies the
 * shared scenarios that other tests extend.
 */
#include "PathComparison.h"

#include "EngineProbe.h"
#include "EngineTestUtils.h"

#include <gtest/gtest.h>

#include <cstring>

namespace pathcomparison
{
    using enginetest::prepare;
    using enginetest::setReal;

    namespace
    {
        /** The first index at which two arrays differ in any bit, or -1. */
        template <typename T>
        long firstDifference (const std::vector<T>& a, const std::vector<T>& b)
        {
            // Arrays of different length are reported as differing at the end of the shorter one.
            if (a.size() != b.size())
                return (long) std::min (a.size(), b.size());

            // memcmp rather than ==, so +0 and -0 count as different and NaNs with identical bits
            // count as equal.
            for (size_t i = 0; i < a.size(); ++i)
                if (std::memcmp (&a[i], &b[i], sizeof (T)) != 0)
                    return (long) i;

            return -1;
        }
    } // namespace

    Recording record (const Scenario& scenario, int channels, bool plainLoop)
    {
        TarvenceAudioProcessor p;
        // True keeps the engine on its plain sample loop; false lets it pick its faster paths.
        p.setSampleBySample (plainLoop);
        prepare (p, 48000.0, channels);

        Recording r;
        // A fixed seed gives the reference run and every compared run the same noise, sample for
        // sample.
        juce::Random random (17);

        for (const auto& step : scenario.steps)
        {
            // Settings go in through the host-facing parameter path, once per step and before that
            // step's blocks.
            for (const auto& [id, value] : step.settings)
                setReal (p, id, value);

            for (int b = 0; b < step.blocks; ++b)
            {
                // A fresh buffer for each block lets the block size change from one step to the
                // next.
                juce::AudioBuffer<float> buffer (channels, step.blockSize);
                for (int ch = 0; ch < channels; ++ch)
                    for (int i = 0; i < step.blockSize; ++i)
                        buffer.setSample (ch, i, (random.nextFloat() * 2.0f - 1.0f) * scenario.inputScale);

                juce::MidiBuffer midi;
                p.processBlock (buffer, midi);

                // Channels are appended per block, channel 0 then channel 1, so output is grouped
                // by block, not interleaved by sample.
                for (int ch = 0; ch < channels; ++ch)
                    r.output.insert (r.output.end(), buffer.getReadPointer (ch),
                                     buffer.getReadPointer (ch) + step.blockSize);
            }
        }

        EngineProbe probe{ p };
        // Both channels' stages are read even in mono, so the unused right stages must also match
        // bit for bit.
        for (auto* stages : { &probe.stagesLeft(), &probe.stagesRight() })
            for (const auto& s : *stages)
                r.stageStates.insert (r.stageStates.end(), { s.ic1eq, s.ic2eq });

        // Layout of rest: spectrumSize ring frames, then the left and right feedback states, then
        // scopeSize scope entries.
        r.rest.resize (TarvenceAudioProcessor::spectrumSize);
        p.copySpectrumInput (r.rest.data());
        r.rest.push_back (probe.feedbackStateLeft());
        r.rest.push_back (probe.feedbackStateRight());

        std::vector<float> scope (TarvenceAudioProcessor::scopeSize);
        p.copyOutputScope (scope.data(), TarvenceAudioProcessor::scopeSize);
        r.rest.insert (r.rest.end(), scope.begin(), scope.end());
        return r;
    }

    void expectSame (const Recording& expected, const Recording& actual)
    {
        const auto out = firstDifference (expected.output, actual.output);
        // std::max turns an out of -1 into index 0 before the cast to size_t.
        EXPECT_EQ (out, -1) << "output sample " << out << ": " << expected.output[(size_t) std::max (out, 0L)]
                            << " against " << actual.output[(size_t) std::max (out, 0L)];
        EXPECT_EQ (firstDifference (expected.stageStates, actual.stageStates), -1) << "stage states";
        EXPECT_EQ (firstDifference (expected.rest, actual.rest), -1) << "feedback states or rings";
    }

    void expectEveryVectorUnitMatchesPlainLoop (const std::vector<Scenario>& scenarios, const char* (*targetName)())
    {
        // Only targets both compiled in and supported by this CPU; each is forced in turn below.
        const auto targets = hwy::SupportedAndGeneratedTargets();

        for (const auto& scenario : scenarios)
        {
            for (auto channels : { 1, 2 })
            {
                SCOPED_TRACE (testing::Message() << scenario.name << ", " << channels << " channel(s)");
                // The plain-loop reference is recorded once per scenario and channel count and
                // reused for every target.
                const auto reference = record (scenario, channels, true);

                for (auto target : targets)
                {
                    SCOPED_TRACE (hwy::TargetName (target));
                    // Its destructor restores the machine's own choice of unit even when the
                    // assertion below returns early.
                    ForcedTarget forced (target);
                    // Confirms the fast path really dispatched to the forced unit; otherwise the
                    // comparison would not exercise it.
                    ASSERT_STREQ (targetName(), hwy::TargetName (target));
                    expectSame (reference, record (scenario, channels, false));
                }
            }
        }
    }

    // With range 3, amount n/256 asks for n stages, the convention every count below uses; 16/256
    // means 16 stages.
    std::vector<Scenario> chainScenarios()
    {
        std::vector<Scenario> list;

        // Counts around every vector width and both ends of the range.
        for (auto count : { 0, 1, 7, 8, 9, 16, 63, 64, 65, 255, 256 })
            list.push_back (
                { "uniform, " + std::to_string (count) + " stages",
                  { { { { "range", 3.0f }, { "amount", (float) count / 256.0f }, { "pinch", 0.3f } }, 512, 2 } } });

        // Fades that grow, shrink, restart halfway and end inside a sub-block, down to one-sample blocks.
        const std::vector<Step> fades{
            { { { "range", 3.0f }, { "amount", 16.0f / 256.0f }, { "frequency", 0.55f } }, 64 },
            { { { "amount", 200.0f / 256.0f } }, 20 },
            { {}, 100 },
            { { { "amount", 40.0f / 256.0f } }, 30 },
            { { { "amount", 90.0f / 256.0f } }, 65 },
            { { { "amount", 3.0f / 256.0f } }, 10 },
            { {}, 200 },
            { { { "amount", 0.0f } }, 64 },
            { { { "amount", 12.0f / 256.0f } }, 63 },
            { { { "amount", 0.0f } }, 1, 70 },
            { { { "amount", 70.0f / 256.0f } }, 1, 30 },
            { { { "amount", 9.0f / 256.0f } }, 1, 50 },
        };
        // The fades list is reused below as the base for the band and mix variants, which extend
        // only its first step.
        list.push_back ({ "uniform crossfades", fades });

        // Width and spread are added to the first step only; later steps leave them as set there.
        auto bandFades = fades;
        bandFades.front().settings.insert (bandFades.front().settings.end(),
                                           { { "width", 5.0f }, { "spread", 60.0f } });
        list.push_back ({ "band crossfades with spread", bandFades });

        auto mixedFades = fades;
        mixedFades.front().settings.push_back ({ "mix", 40.0f });
        list.push_back ({ "crossfades at 40 % mix", mixedFades });

        // Every knob ramping across the sub-blocks of long blocks, in and out of band mode.
        list.push_back (
            { "knob ramps",
              { { { { "range", 2.0f }, { "amount", 1.0f } }, 512 },
                { { { "frequency", 0.9f }, { "pinch", 0.8f }, { "width", 3.0f }, { "spread", 100.0f } }, 512 },
                { { { "frequency", 0.1f }, { "width", 0.0f }, { "mix", 70.0f } }, 4096 },
                { { { "pinch", 0.0f }, { "width", 9.0f }, { "spread", 0.0f }, { "mix", 100.0f } }, 65 },
                { { { "frequency", 0.7f }, { "amount", 0.3f } }, 4096 } } });

        // Feedback crossing zero exactly in the middle sub-block of a ramp, then
        // leaving and reaching zero from one sub-block to the next.
        list.push_back ({ "feedback switching on and off",
                          { { { { "range", 1.0f }, { "amount", 1.0f }, { "feedback", -50.0f } }, 64 },
                            { { { "feedback", 50.0f } }, 512 },
                            { { { "feedback", 0.0f } }, 65 },
                            { { { "feedback", 30.0f }, { "amount", 0.5f } }, 64 },
                            { { { "feedback", 0.0f }, { "width", 4.0f } }, 4096 },
                            { { { "feedback", -90.0f }, { "amount", 0.9f } }, 130 } } });

        // Block sizes around the sub-block length.
        std::vector<Step> sizes{ { { { "range", 3.0f }, { "amount", 100.0f / 256.0f }, { "width", 2.0f } }, 64 } };
        // Each step raises frequency by 0.1 before use, so sizes 1 through 4096 get 0.3 through
        // 0.8.
        auto frequency = 0.2f;
        for (auto size : { 1, 63, 64, 65, 512, 4096 })
            sizes.push_back ({ { { "frequency", frequency += 0.1f } }, size, 2 });
        list.push_back ({ "block sizes", sizes });

        // Samples in the denormal range, which the engine flushes to zero.
        list.push_back ({ "denormal input",
                          { { { { "range", 3.0f }, { "amount", 33.0f / 256.0f }, { "mix", 50.0f } }, 512 },
                            { { { "amount", 0.0f } }, 512 } },
                          1.0e-39f });
        // Input this small stays near the bottom of the float range, so values passing through the
        // stages fall into the denormal range.
        list.push_back ({ "input that decays into denormals",
                          { { { { "range", 3.0f }, { "amount", 70.0f / 256.0f }, { "pinch", 1.0f } }, 4096 } },
                          1.0e-36f });

        // Input near the largest float, where stages overflow to infinity and then to NaN.
        list.push_back ({ "overflowing input",
                          { { { { "range", 3.0f }, { "amount", 20.0f / 256.0f }, { "pinch", 1.0f } }, 100 } },
                          3.0e38f });
        return list;
    }
} // namespace pathcomparison
