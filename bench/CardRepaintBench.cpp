#include "card/CardEditor.h"
#include "editor/display/SpirrowArt.h"
#include "engine/PluginProcessor.h"
#include "tests/card/DirtyAreas.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <memory>
#include <vector>

// The two repaints a user of the plug-in's own card feels, at 1x and 2x pixel
// density: the one a mouse move over the card asks for (foil, sparkles and gloss
// follow the pointer) and the one each 60 Hz tick asks for (the display, with
// what the card draws under and over it, and now and then the header band).
// Both paint exactly the regions the editor marked dirty, as a window would. With
// `cached` at 0 the card draws every layer afresh on every paint, as it did before
// it kept any, so one run shows both.
//
// The display's cost changes from frame to frame as it animates, so every run
// steps it through the same two seconds of frames; displayPaint is that alone.

namespace
{
    using controltest::DirtyAreas;

    /** A loud sawtooth with a little noise, so the display has a spectrum to show. */
    void playSomeAudio (TarvenceAudioProcessor& processor)
    {
        constexpr int blockSize = 512;
        processor.prepareToPlay (48000.0, blockSize);

        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        juce::Random random (1);

        for (int block = 0; block < 16; ++block)
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < blockSize; ++i)
                {
                    const auto t = (float) (block * blockSize + i);
                    const auto saw = 2.0f * (t / 436.0f - std::floor (t / 436.0f)) - 1.0f;
                    buffer.setSample (ch, i, 0.6f * saw + 0.1f * (2.0f * random.nextFloat() - 1.0f));
                }

            processor.processBlock (buffer, midi);
        }
    }

    struct OpenCard
    {
        OpenCard (int densityToUse, bool cached)
            : density (densityToUse)
            , target (juce::Image::ARGB, 440 * density, 614 * density, true)
        {
            playSomeAudio (processor);
            editor.reset (dynamic_cast<cardui::CardEditor*> (processor.createEditor()));
            editor->surface.cachesLayers = cached;
            display = dynamic_cast<editorui::SpirrowArt*> (editor->surface.art.get());

            // Repaints only travel up from a visible component; without a window
            // nothing else changes.
            editor->setVisible (true);
            dirty = new DirtyAreas();
            editor->setCachedComponentImage (dirty);

            // The first paint builds whatever the card keeps between paints.
            dirty->areas = editor->getLocalBounds();
            paintDirty();
        }

        ~OpenCard() { editor->setCachedComponentImage (nullptr); }

        void paintDirty()
        {
            display->clock = (float) (frame++ % 120) / 60.0f;

            juce::Graphics g (target);
            g.addTransform (juce::AffineTransform::scale ((float) density));
            g.reduceClipRegion (dirty->areas);
            dirty->areas.clear();
            editor->paintEntireComponent (g, true);
        }

        juce::MouseEvent moveTo (juce::Point<float> position) const
        {
            const auto now = juce::Time::getCurrentTime();
            return { juce::Desktop::getInstance().getMainMouseSource(),
                     position,
                     {},
                     juce::MouseInputSource::defaultPressure,
                     juce::MouseInputSource::defaultOrientation,
                     juce::MouseInputSource::defaultRotation,
                     juce::MouseInputSource::defaultTiltX,
                     juce::MouseInputSource::defaultTiltY,
                     editor.get(),
                     editor.get(),
                     now,
                     position,
                     now,
                     0,
                     false };
        }

        int density;
        juce::Image target;
        TarvenceAudioProcessor processor;
        std::unique_ptr<cardui::CardEditor> editor;
        editorui::SpirrowArt* display = nullptr;
        DirtyAreas* dirty = nullptr; // owned by the editor
        int frame = 0;
    };

    /** The pointer sweeps over the card in small steps, as a hand moves it. */
    void mouseMoveRepaint (benchmark::State& state)
    {
        OpenCard card ((int) state.range (0), state.range (1) != 0);
        int step = 0;

        for (auto _ : state)
        {
            const auto t = (float) (step++ % 200) / 200.0f;
            card.editor->mouseMove (card.moveTo ({ 40.0f + 360.0f * t, 80.0f + 480.0f * t }));
            card.paintDirty();
        }
    }

    /** One 60 Hz tick; with `header` set, one on which the header band is repainted too. */
    void timerTickRepaint (benchmark::State& state)
    {
        OpenCard card ((int) state.range (0), state.range (2) != 0);
        const auto header = state.range (1) != 0;

        for (auto _ : state)
        {
            if (header)
            {
                // The next tick polls the texts and finds the level moved.
                card.editor->tick = 3;
                card.editor->lastHeaderLevel = 1.0e9f;
            }

            card.editor->timerCallback();
            card.paintDirty();
        }
    }

    /** The display alone, over the same frames: the part of a tick that is not the card's. */
    void displayPaint (benchmark::State& state)
    {
        OpenCard card ((int) state.range (0), true);
        auto& display = *card.display;
        juce::Image target (juce::Image::ARGB, display.getWidth() * card.density, display.getHeight() * card.density,
                            true);

        for (auto _ : state)
        {
            display.clock = (float) (card.frame++ % 120) / 60.0f;
            juce::Graphics g (target);
            g.addTransform (juce::AffineTransform::scale ((float) card.density));
            display.paint (g);
        }
    }
} // namespace

BENCHMARK (mouseMoveRepaint)
    ->ArgNames ({ "density", "cached" })
    ->ArgsProduct ({ { 1, 2 }, { 0, 1 } })
    ->Unit (benchmark::kMillisecond);
BENCHMARK (timerTickRepaint)
    ->ArgNames ({ "density", "header", "cached" })
    ->ArgsProduct ({ { 1, 2 }, { 0, 1 }, { 0, 1 } })
    ->Unit (benchmark::kMillisecond);
BENCHMARK (displayPaint)->ArgName ("density")->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);
