#include "card/CardEditor.h"
#include "card_snapshot/DemoCard.h"
#include "engine/PluginProcessor.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

// What one whole repaint of the card costs (what every mouse move over it asks
// for), and what the meter costs per 60 Hz frame once its static layer is cached
// against the first paint after a resize or a lamp or caption change.

namespace
{
    /** The card editor at 440 x 614, painted whole into an image at 1x or 2x. */
    void fullCardPaint (benchmark::State& state)
    {
        const auto density = (int) state.range (0);

        TarvenceAudioProcessor processor;
        cardui::CardEditor editor (processor, demoCard (processor, {}), nullptr);
        editor.surface.hover = true;
        editor.surface.mouse = { 300.0f, 420.0f };

        juce::Image target (juce::Image::ARGB, 440 * density, 614 * density, true);
        int step = 0;

        for (auto _ : state)
        {
            // The pointer moves a little every time, as it does between two such repaints,
            // so the foil and gloss the card keeps for a still pointer are redrawn.
            editor.surface.mouse = { 300.0f + (float) (step++ % 2), 420.0f };

            juce::Graphics g (target);
            g.addTransform (juce::AffineTransform::scale ((float) density));
            editor.paintEntireComponent (g, true);
        }
    }

    /** One meter frame: cached static layer plus needle (warm), or both layers (cold). */
    void meterPaint (benchmark::State& state)
    {
        const auto cold = state.range (0) != 0;
        const auto density = (int) state.range (1);

        float level = 0.0f;
        cardui::VuView meter;
        meter.level = [&level] { return level; };
        meter.setSize (388, 238);

        juce::Image target (juce::Image::ARGB, 388 * density, 238 * density, true);

        for (auto _ : state)
        {
            if (cold)
                meter.resized();

            level = level > 1.0f ? 0.0f : level + 0.01f;
            juce::Graphics g (target);
            g.addTransform (juce::AffineTransform::scale ((float) density));
            meter.paint (g);
        }
    }
}

BENCHMARK (fullCardPaint)->ArgName ("density")->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);
BENCHMARK (meterPaint)->ArgNames ({ "cold", "density" })->ArgsProduct ({ { 0, 1 }, { 1, 2 } })->Unit (benchmark::kMicrosecond);
