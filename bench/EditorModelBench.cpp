#include "bench/BenchParameters.h"
#include "editor/model/ChainModel.h"
#include "engine/PluginProcessor.h"

#include <benchmark/benchmark.h>

// The header asks for its peak-delay readout 15 times a second and on every header
// paint, so one call has to stay far below a frame.

namespace
{
    using benchsupport::setNormalised;

    void runPeakDelayText (benchmark::State& state, TarvenceAudioProcessor& p)
    {
        p.setRateAndBufferSizeDetails (48000.0, 512);
        p.prepareToPlay (48000.0, 512);

        auto* amount = editorui::findParameter (p, "amount");
        auto* frequency = editorui::findParameter (p, "frequency");
        auto* pinch = editorui::findParameter (p, "pinch");

        for (auto _ : state)
        {
            auto text = editorui::peakDelayText (p, amount, frequency, pinch);
            benchmark::DoNotOptimize (text);
        }
    }

    void BM_PeakDelayTextDefault (benchmark::State& state)
    {
        TarvenceAudioProcessor p;
        runPeakDelayText (state, p);
    }

    // Every probe runs over all 256 sections of a ten-octave band.
    void BM_PeakDelayTextFullBand (benchmark::State& state)
    {
        TarvenceAudioProcessor p;
        setNormalised (p, "amount", 1.0f);
        setNormalised (p, "range", 1.0f);
        setNormalised (p, "width", 1.0f);
        setNormalised (p, "pinch", 1.0f);
        runPeakDelayText (state, p);
    }
} // namespace

BENCHMARK (BM_PeakDelayTextDefault)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_PeakDelayTextFullBand)->Unit (benchmark::kMicrosecond);
