#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace controltest
{

//==============================================================================
/** Counts what a host would see of one parameter: gesture begins and ends and value changes. */
struct GestureCounter final : private juce::AudioProcessorParameter::Listener
{
    explicit GestureCounter (juce::AudioProcessorParameter& p) : parameter (p) { parameter.addListener (this); }
    ~GestureCounter() override { parameter.removeListener (this); }

    int begins = 0;
    int ends = 0;
    int changes = 0;
    bool openGesture = false;

    /** True when the begins and ends pair up into exactly n gestures. */
    bool sawGestures (int n) const { return begins == n && ends == n && ! openGesture; }

private:
    void parameterValueChanged (int, float) override { ++changes; }

    void parameterGestureChanged (int, bool starting) override
    {
        if (starting)
            ++begins;
        else
            ++ends;

        openGesture = starting;
    }

    juce::AudioProcessorParameter& parameter;
};

} // namespace controltest
