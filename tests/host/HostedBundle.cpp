#include "host/HostedBundle.h"

#include <filesystem>

namespace hosttest
{
    juce::File builtBundle()
    {
        // The build hands us ".../Contents/x86_64-linux/../..", and JUCE's VST3 host
        // recognises a bundle by its ".vst3" name, so resolve the dots first.
        std::error_code ec;
        const auto canonical = std::filesystem::weakly_canonical (std::filesystem::path (MOSSGRIVE_VST3_BUNDLE), ec);
        return juce::File (juce::String (ec ? std::string (MOSSGRIVE_VST3_BUNDLE) : canonical.string()));
    }

    std::unique_ptr<juce::AudioPluginInstance> loadBundle (const juce::File& bundle, double sampleRate,
                                                           int blockSize, juce::String& error)
    {
        juce::VST3PluginFormat format;
        juce::OwnedArray<juce::PluginDescription> types;
        format.findAllTypesForFile (types, bundle.getFullPathName());

        if (types.isEmpty())
        {
            error = "no VST3 plug-in found in " + bundle.getFullPathName();
            return {};
        }

        return format.createInstanceFromDescription (*types.getFirst(), sampleRate, blockSize, error);
    }

    juce::AudioProcessorParameter* findHostedParameter (juce::AudioPluginInstance& instance, juce::uint32 vst3ParamId)
    {
        // JUCE's VST3 host names each parameter by its VST3 number in decimal.
        const auto id = juce::String (vst3ParamId);

        for (auto* p : instance.getParameters())
            if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (p))
                if (hosted->getParameterID() == id)
                    return p;

        return nullptr;
    }
}
