#include "bench/BenchParameters.h"
#include "editor/display/DisplayFrame.h"
#include "editor/display/SpirrowArt.h"
#include "editor/display/parallel/FrameWorkers.h"
#include "editor/model/ChainModel.h"
#include "engine/PluginProcessor.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// What one 60 Hz frame of the dispersion display takes, from the start of its paint on
// the message thread to the end, with the display's worker threads or without: the
// whole paint (cached background plus the live frame) at the card's 388 x 238, and
// the spectrum analysis that runs inside every frame.

namespace
{
    using benchsupport::setReal;

    /** Everything at its most expensive: 256 stages over ten octaves, ghosts, rings and a full
        output ring, so the silhouette is drawn too. */
    void makeHeaviest (TarvenceAudioProcessor& processor)
    {
        benchsupport::setNormalised (processor, "range", 1.0f);
        setReal (processor, "amount", 1.0f);
        setReal (processor, "width", 10.0f);
        setReal (processor, "spread", 100.0f);
        setReal (processor, "feedback", 80.0f);
        setReal (processor, "pinch", 1.0f);
        setReal (processor, "mix", 100.0f);

        constexpr int blockSize = 512;
        processor.prepareToPlay (48000.0, blockSize);

        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        juce::Random random (1);

        // A loud sweep with noise: every bin of the spectrum has something to show.
        for (int block = 0; block < 16; ++block)
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < blockSize; ++i)
                {
                    const auto t = (float) (block * blockSize + i);
                    buffer.setSample (ch, i,
                                      0.7f * std::sin (0.0005f * t * t / 8192.0f + 0.01f * t)
                                          + 0.3f * (2.0f * random.nextFloat() - 1.0f));
                }

            processor.processBlock (buffer, midi);
        }
    }

    struct Display
    {
        explicit Display (bool heaviest)
        {
            if (heaviest)
                makeHeaviest (processor);

            art = std::make_unique<editorui::SpirrowArt> (processor);
            art->setSize (388, 238);
        }

        TarvenceAudioProcessor processor;
        std::unique_ptr<editorui::SpirrowArt> art;
    };

    /** One whole paint of the display, as the card editor's timer asks for it: with the
        display's own worker threads, or with none, where the message thread draws it all. */
    void displayPaint (benchmark::State& state)
    {
        const auto heaviest = state.range (0) != 0;
        const auto density = (int) state.range (1);
        const auto withWorkers = state.range (2) != 0;

        Display display (heaviest);

        if (! withWorkers)
            display.art->workers = std::make_unique<editorui::FrameWorkers> (0);
        juce::Image target (juce::Image::ARGB, 388 * density, 238 * density, true);

        // The first paint builds the halftone and looks the fonts up; a running display has both.
        const auto paint = [&]
        {
            juce::Graphics g (target);
            g.addTransform (juce::AffineTransform::scale ((float) density));
            display.art->paint (g);
        };

        paint();

        for (auto _ : state)
            paint();
    }

    /** The live frame alone, drawn as written or the fast way the display draws it: what the
        fast drawing saves. */
    void liveFrame (benchmark::State& state)
    {
        const auto heaviest = state.range (0) != 0;
        const auto density = (int) state.range (1);
        const auto drawing = state.range (2) != 0 ? editorui::FrameDrawing::fast : editorui::FrameDrawing::asWritten;

        Display display (heaviest);
        juce::Image target (juce::Image::ARGB, 388 * density, 238 * density, true);

        for (auto _ : state)
        {
            juce::Graphics g (target);
            g.addTransform (juce::AffineTransform::scale ((float) density));
            editorui::paintFrame (g, *display.art, drawing);
            display.art->clock += 1.0f / 60.0f;
        }
    }

    /** The spectrum analysis of one frame alone. */
    void spectrumUpdate (benchmark::State& state)
    {
        Display display (true);

        for (auto _ : state)
        {
            display.art->updateSpectrum (48000.0);
            benchmark::DoNotOptimize (display.art->spectrumLevels[0]);
        }
    }
} // namespace

BENCHMARK (displayPaint)
    ->ArgNames ({ "heaviest", "density", "workers" })
    ->ArgsProduct ({ { 0, 1 }, { 1, 2 }, { 1, 0 } })
    ->UseRealTime()
    ->Unit (benchmark::kMillisecond);
BENCHMARK (liveFrame)
    ->ArgNames ({ "heaviest", "density", "fast" })
    ->ArgsProduct ({ { 0, 1 }, { 2 }, { 0, 1 } })
    ->UseRealTime()
    ->Unit (benchmark::kMillisecond);
BENCHMARK (spectrumUpdate)->Unit (benchmark::kMicrosecond);
