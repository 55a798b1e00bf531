#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace hosttest
{
    /** The plug-in bundle this build produced, as an absolute path without "..". */
    juce::File builtBundle();

    /** Loads the built bundle through JUCE's VST3 host, as any other VST3 host would.
        Returns null and fills error when the bundle cannot be loaded.
    */
    std::unique_ptr<juce::AudioPluginInstance> loadBundle (const juce::File& bundle, double sampleRate,
                                                           int blockSize, juce::String& error);

    /** The hosted parameter with this VST3 parameter number, or null. */
    juce::AudioProcessorParameter* findHostedParameter (juce::AudioPluginInstance&, juce::uint32 vst3ParamId);
}
