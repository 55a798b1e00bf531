#include "bench/BenchParameters.h"
#include "engine/PairedChains.h"
#include "engine/PluginProcessor.h"
#include "engine/StageWavefront.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>

// processBlock throughput at 48 kHz in stereo 512-sample blocks, reported as a
// real-time factor: seconds of audio processed per second of wall-clock time
// spent in processBlock (filling the input and moving knobs are not counted).
// Every case runs twice: first with the chain forced to run sample by sample
// (the "plain" variant), then as the engine chooses, which also reports its
// speed-up over the plain variant of the same run ("vs_plain") and, as its
// label, the vector unit it used. One core's share per instance is
// 1 / realtime_factor.

namespace
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = 512;

    using benchsupport::setReal;

    struct Setting
    {
        const char* id;
        float value;
    };

    struct Case
    {
        std::vector<Setting> settings;
        bool automateBand = false; // frequency and width move before every block
    };

    std::map<const Case*, double> plainSecondsPerBlock;

    void runCase (benchmark::State& state, const Case& c, bool sampleBySample)
    {
        TarvenceAudioProcessor p;
        p.setSampleBySample (sampleBySample);
        for (const auto& s : c.settings)
            setReal (p, s.id, s.value);

        p.setRateAndBufferSizeDetails (rate, blockSize);
        p.prepareToPlay (rate, blockSize);

        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        juce::Random random (1);
        double phase = 0.0;
        double seconds = 0.0;

        for (auto _ : state)
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < blockSize; ++i)
                    buffer.setSample (ch, i, random.nextFloat() * 0.5f - 0.25f);

            if (c.automateBand)
            {
                phase += 0.05;
                setReal (p, "frequency", (float) (0.5 + 0.3 * std::sin (phase)));
                setReal (p, "width", (float) (5.0 + 4.0 * std::sin (1.3 * phase)));
            }

            const auto start = std::chrono::steady_clock::now();
            p.processBlock (buffer, midi);
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
            const auto elapsed = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();

            state.SetIterationTime (elapsed);
            seconds += elapsed;
        }

        // Ratios of the run's own measured time, so they read as plain numbers.
        const auto secondsPerBlock = seconds / (double) state.iterations();
        state.counters["realtime_factor"] = blockSize / rate / secondsPerBlock;

        if (sampleBySample)
        {
            plainSecondsPerBlock[&c] = secondsPerBlock;
            state.SetLabel ("plain");
        }
        else
        {
            if (const auto plain = plainSecondsPerBlock.find (&c); plain != plainSecondsPerBlock.end())
                state.counters["vs_plain"] = plain->second / secondsPerBlock;

            // With feedback the stereo chains run side by side; without, stage by stage.
            const auto withFeedback = std::any_of (c.settings.begin(), c.settings.end(), [] (const Setting& s)
                                                   { return std::string (s.id) == "feedback" && s.value != 0.0f; });

            state.SetLabel (withFeedback ? std::string (pairedchains::targetName()) + ", both channels per vector"
                                         : std::string (stagewavefront::targetName()) + ", "
                                               + std::to_string (stagewavefront::laneCount()) + " stages per vector");
        }
    }

    const Case defaults{};
    const Case defaultsFeedback50{ { { "feedback", 50.0f } } };
    const Case uniform256{ { { "range", 3.0f }, { "amount", 1.0f } } };
    const Case band256{ { { "range", 3.0f }, { "amount", 1.0f }, { "width", 6.0f }, { "spread", 50.0f } } };
    const Case stages64{ { { "range", 1.0f }, { "amount", 1.0f } } };
    const Case feedback50WorstCase{
        { { "range", 3.0f }, { "amount", 1.0f }, { "width", 10.0f }, { "feedback", 50.0f }, { "spread", 100.0f } }
    };
    const Case bandAutomated256{ { { "range", 3.0f }, { "amount", 1.0f }, { "spread", 30.0f } }, true };
} // namespace

#define MOSSGRIVE_ENGINE_CASE(name, c)                                                                   \
    BENCHMARK_CAPTURE (runCase, name##_plain, c, true)->UseManualTime()->Unit (benchmark::kMicrosecond); \
    BENCHMARK_CAPTURE (runCase, name, c, false)->UseManualTime()->Unit (benchmark::kMicrosecond)

MOSSGRIVE_ENGINE_CASE (Default, defaults);
MOSSGRIVE_ENGINE_CASE (DefaultFeedback50, defaultsFeedback50);
MOSSGRIVE_ENGINE_CASE (Uniform256Stereo, uniform256);
MOSSGRIVE_ENGINE_CASE (Band256Stereo, band256);
MOSSGRIVE_ENGINE_CASE (Uniform64Stereo, stages64);
MOSSGRIVE_ENGINE_CASE (Feedback50WorstCase, feedback50WorstCase);
MOSSGRIVE_ENGINE_CASE (BandAutomated256, bandAutomated256);
