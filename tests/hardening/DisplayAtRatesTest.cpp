// The dispersion display at every rate a host may run, with loud output in its ring:
// its spectrum reaches past half the rate below 40 kHz, and its model's frequencies
// are limited by the rate. Every frame must draw, and what it keeps must stay finite.

#include "engine/EngineTestUtils.h"

#include "editor/display/SpirrowArt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace enginetest;

TEST (DisplayAtRates, DrawsFramesAndKeepsFiniteLevelsAtEveryRate)
{
    const double rates[] { 8000.0, 11025.0, 22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0, 384000.0 };

    for (const auto rate : rates)
    {
        SCOPED_TRACE (rate);
        TarvenceAudioProcessor p;
        p.setRateAndBufferSizeDetails (rate, 512);
        p.prepareToPlay (rate, 512);

        // Band mode over the whole range with feedback: every layer of the frame is drawn.
        setReal (p, "amount", 1.0f);
        setReal (p, "frequency", 1.0f);
        setReal (p, "width", 10.0f);
        setReal (p, "feedback", -80.0f);
        setReal (p, "spread", 100.0f);

        juce::Random random (7);
        juce::AudioBuffer<float> noise (2, 512);
        juce::MidiBuffer midi;

        for (int block = 0; block < 12; ++block)
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 512; ++i)
                    noise.setSample (ch, i, random.nextFloat() * 2.0f - 1.0f);

            p.processBlock (noise, midi);
        }

        editorui::SpirrowArt display (p);
        display.setSize (388, 238);

        juce::Image image (juce::Image::ARGB, 388, 238, true);
        for (int frame = 0; frame < 3; ++frame)
        {
            juce::Graphics g (image);
            display.paint (g);
        }

        for (const auto level : display.spectrumLevels)
        {
            ASSERT_TRUE (std::isfinite (level));
            ASSERT_GE (level, -120.0f);
        }

        // Something of the loud spectrum shows inside the plot.
        EXPECT_GT (*std::max_element (std::begin (display.spectrumLevels), std::end (display.spectrumLevels)), -40.0f);
    }
}
