#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

namespace render
{
    /** One parameter value to send to the hosted plug-in. */
    struct ParameterSetting
    {
        juce::String id;
        juce::uint32 vst3ParamId = 0;
        float normalised = 0.0f;
    };

    /** The VST3 parameter number the JUCE VST3 client gives a parameter ID. */
    juce::uint32 vst3ParamNumber (const juce::String& parameterId);

    /** Turns "id=value" texts into normalised values, checked against the plug-in's own
        parameter table: unknown IDs, text that is not a number and values outside a
        parameter's range fail with a one-line message.
    */
    juce::Result resolveSettings (const juce::StringArray& settings, std::vector<ParameterSetting>& resolved);
}
