#include "card/meter/VuView.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

// What a meter costs when its static layer must be rendered again (first paint,
// resize, lamp or caption change), for each of the three faces, at the card's
// picture size and at 1x and 2x pixel density.

namespace
{
    constexpr int pictureWidth = 388;
    constexpr int pictureHeight = 238;

    /** The whole meter from an empty cache: the face, window and scale, then the needle. */
    void meterColdPaint (benchmark::State& state)
    {
        const auto density = (int) state.range (1);

        cardui::VuView meter;
        meter.face = (int) state.range (0);
        meter.setSize (pictureWidth, pictureHeight);

        juce::Image target (juce::Image::ARGB, pictureWidth * density, pictureHeight * density, true);

        for (auto _ : state)
        {
            meter.resized();
            juce::Graphics g (target);
            g.addTransform (juce::AffineTransform::scale ((float) density));
            meter.paint (g);
        }
    }

    /** The face painter alone, without the window and scale drawn over it. */
    void faceOnly (benchmark::State& state)
    {
        const auto face = (int) state.range (0);
        const auto density = (int) state.range (1);

        cardui::VuView meter;
        meter.face = face;
        meter.setSize (pictureWidth, pictureHeight);
        const auto G = cardui::VuView::geometryFor (meter.getLocalBounds().toFloat());

        juce::Image target (juce::Image::ARGB, pictureWidth * density, pictureHeight * density, true);

        for (auto _ : state)
        {
            juce::Graphics g (target);
            g.addTransform (juce::AffineTransform::scale ((float) density));

            if (face == 2)
                meter.paintNight (g, G);
            else if (face == 5)
                meter.paintStorm (g, G);
            else
                meter.paintSteel (g, G);
        }
    }

    void faceArguments (benchmark::internal::Benchmark* b)
    {
        b->ArgNames ({ "face", "density" });

        for (const auto density : { 1, 2 })
            for (const auto face : { 1, 2, 5 })
                b->Args ({ face, density });

        b->Unit (benchmark::kMillisecond);
    }
}

BENCHMARK (meterColdPaint)->Apply (faceArguments);
BENCHMARK (faceOnly)->Apply (faceArguments);
