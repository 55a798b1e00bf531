/*
 * Builds the click train on both channels: 96000 samples at 48000 Hz, with clicks every 12000
 * samples, at samples 0 to 84000, eight in all.
 */
#include "render/TestSignal.h"

namespace render
{
    juce::AudioBuffer<float> makeClickTrain()
    {
        const auto length = (int) (2.0 * testSignalRate);
        const auto spacing = (int) (0.25 * testSignalRate);

        juce::AudioBuffer<float> audio (2, length);
        audio.clear();

        for (int i = 0, n = 0; i < length; i += spacing, ++n)
            for (int ch = 0; ch < audio.getNumChannels(); ++ch)
                audio.setSample (ch, i, n % 2 == 0 ? 0.5f : -0.5f);

        return audio;
    }
}
