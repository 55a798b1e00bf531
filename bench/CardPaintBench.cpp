#include "card/CardEditor.h"
#include "engine/PluginProcessor.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

// What one whole repaint of the card costs (what every mouse move over it asks
// for), and what the meter costs per 60 Hz frame once its static layer is cached
// against the first paint after a resize or a lamp or caption change.

namespace
{
    cardui::CardSpec benchCard()
    {
        cardui::CardSpec spec;
        auto& t = spec.theme;
        t.panelTop = juce::Colour (0xFFDAF4FF);
        t.panelBottom = juce::Colour (0xFF8FCFF2);
        t.ink = juce::Colour (0xFF13304C);
        t.inkSoft = juce::Colour (0xFF3C5F7E);
        t.rule = juce::Colour (0x3313304C);
        t.ribbonLeft = juce::Colour (0xFF86D4F7);
        t.ribbonRight = juce::Colour (0xFF2F84C9);
        t.ribbonInk = juce::Colour (0xFF0C2740);
        t.pill = juce::Colour (0xFFEEF9FF);
        t.pillInk = juce::Colour (0xFF13304C);
        t.pillLit = juce::Colour (0xFF2F84C9);
        t.pillLitInk = juce::Colours::white;

        spec.energy = cardui::Energy::blue;
        spec.stage = "STAGE 1";
        spec.title = "MOSSGRIVE ex";
        spec.number = "NO. 005";
        spec.flavour = "Grown up, it can hold a sound back for seconds and throw it round the room again and again.";
        spec.illustrator = "Illus. Velmstrand";
        spec.setNumber = "005/008";
        spec.ribbon = [] { return juce::String ("Evolves from MOSSGRIVE    Latency 0 smp"); };

        for (const auto* id : { "amount", "frequency", "width", "pinch", "feedback", "spread", "mix" })
        {
            cardui::RowSpec row;
            row.id = id;
            row.label = juce::String (id).toUpperCase().substring (0, 1) + juce::String (id).substring (1);
            row.description = "A line of description under the title.";
            row.energies = { cardui::Energy::blue, cardui::Energy::plain };
            spec.rows.push_back (row);
        }

        spec.slots.push_back ({ "stages", "range",
                                { { "32 max", 0.0f }, { "64 max", 1.0f / 3.0f }, { "128 max", 2.0f / 3.0f }, { "256 max", 1.0f } },
                                {} });
        spec.slots.push_back ({ "range", {}, { { "20-20k", 0.0f } }, {} });
        spec.slots.push_back ({ "latency", {}, { { "0 smp", 0.0f } }, {} });
        return spec;
    }

    /** The card editor at 440 x 614, painted whole into an image at 1x or 2x. */
    void fullCardPaint (benchmark::State& state)
    {
        const auto density = (int) state.range (0);

        TarvenceAudioProcessor processor;
        cardui::CardEditor editor (processor, benchCard(), nullptr);
        editor.surface.hover = true;
        editor.surface.mouse = { 300.0f, 420.0f };

        juce::Image target (juce::Image::ARGB, 440 * density, 614 * density, true);

        for (auto _ : state)
        {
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
