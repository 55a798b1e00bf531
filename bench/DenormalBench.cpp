#include "bench/BenchParameters.h"
#include "engine/PluginProcessor.h"

#include <benchmark/benchmark.h>

#include <chrono>

// Ten seconds of silent tail after a loud burst against ten seconds of ordinary
// signal, through the longest chain with strong feedback. As the tail rings down,
// every stage's state decays towards the denormal range, where an unflushed FPU
// takes many times longer per operation; "tail_vs_signal" is the ratio of the two
// times and should stay near 1. The reported time is the tail's.

namespace
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = 512;
    constexpr int tenSeconds = (int) (10 * rate) / blockSize;

    using benchsupport::setReal;

    double secondsToProcess (TarvenceAudioProcessor& p, juce::AudioBuffer<float>& buffer, int blocks, float level,
                             juce::Random& random)
    {
        juce::MidiBuffer midi;
        double seconds = 0.0;

        for (int b = 0; b < blocks; ++b)
        {
            for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    buffer.setSample (ch, i, level * (random.nextFloat() * 2.0f - 1.0f));

            const auto start = std::chrono::steady_clock::now();
            p.processBlock (buffer, midi);
            seconds += std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
        }

        return seconds;
    }

    void silentTailAfterBurst (benchmark::State& state)
    {
        TarvenceAudioProcessor p;
        setReal (p, "amount", 1.0f);
        setReal (p, "range", 3.0f);
        setReal (p, "pinch", 0.8f);
        setReal (p, "feedback", 90.0f);
        setReal (p, "width", 2.0f);

        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::Random random (1);
        double tail = 0.0, signal = 0.0;

        for (auto _ : state)
        {
            p.prepareToPlay (rate, blockSize);
            signal += secondsToProcess (p, buffer, tenSeconds, 0.5f, random);

            p.prepareToPlay (rate, blockSize);
            secondsToProcess (p, buffer, 20, 1.0f, random); // the burst
            const auto t = secondsToProcess (p, buffer, tenSeconds, 0.0f, random);
            tail += t;
            state.SetIterationTime (t);
        }

        state.counters["tail_vs_signal"] = tail / signal;
    }
} // namespace

BENCHMARK (silentTailAfterBurst)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (3);
