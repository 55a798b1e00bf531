#include "engine/PluginProcessor.h"

#include <benchmark/benchmark.h>

// processBlock throughput, reported as a real-time factor: seconds of audio
// processed per second of CPU time.

namespace
{
    void setReal (TarvenceAudioProcessor& p, const char* id, float value)
    {
        auto* param = p.apvts.getParameter (id);
        param->setValueNotifyingHost (param->convertTo0to1 (value));
    }

    void runBlocks (benchmark::State& state, TarvenceAudioProcessor& p)
    {
        constexpr double rate = 48000.0;
        constexpr int blockSize = 512;
        p.setRateAndBufferSizeDetails (rate, blockSize);
        p.prepareToPlay (rate, blockSize);

        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        juce::Random random (1);

        for (auto _ : state)
        {
            state.PauseTiming();
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < blockSize; ++i)
                    buffer.setSample (ch, i, random.nextFloat() * 0.5f - 0.25f);
            state.ResumeTiming();

            p.processBlock (buffer, midi);
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
        }

        state.counters["realtime_factor"] =
            benchmark::Counter ((double) state.iterations() * blockSize / rate, benchmark::Counter::kIsRate);
    }

    void BM_ProcessBlockDefault (benchmark::State& state)
    {
        TarvenceAudioProcessor p;
        runBlocks (state, p);
    }

    void BM_ProcessBlockWorstCase (benchmark::State& state)
    {
        TarvenceAudioProcessor p;
        setReal (p, "range", 3.0f);
        setReal (p, "amount", 1.0f);
        setReal (p, "width", 10.0f);
        setReal (p, "feedback", 50.0f);
        setReal (p, "spread", 100.0f);
        runBlocks (state, p);
    }
} // namespace

BENCHMARK (BM_ProcessBlockDefault)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_ProcessBlockWorstCase)->Unit (benchmark::kMicrosecond);
