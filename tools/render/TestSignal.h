#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace render
{
    constexpr double testSignalRate = 48000.0;

    /** The built-in input: 2 s of stereo at 48 kHz, a single-sample click every 0.25 s
        starting at the first sample, alternating +0.5 and -0.5.
    */
    juce::AudioBuffer<float> makeClickTrain();
}
