#include "engine/PluginProcessor.h"

#include <cmath>

void TarvenceAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    const auto state = apvts.copyState();

    if (const auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}

void TarvenceAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // Anything that is not our own tree is ignored, and the current values stay.
    const auto xml = getXmlFromBinary (data, sizeInBytes);

    if (xml == nullptr || ! xml->hasTagName (apvts.state.getType()))
        return;

    auto tree = juce::ValueTree::fromXml (*xml);

    // The framework clamps what it restores into each range, but a "nan" passes every
    // clamp and would reach the engine's coefficients. Each value is written back as
    // the number the parameter will actually hold, so the tree in force never differs
    // from what it saves again (text like "0.3x" reads as 0.3 here, but would be saved
    // as "0.3x"); a value that is no number at all leaves that parameter as it is.
    // The framework connects every child that names a parameter, whatever its type.
    for (auto child : tree)
    {
        auto* parameter = apvts.getParameter (child.getProperty ("id").toString());

        if (parameter == nullptr || ! child.hasProperty ("value"))
            continue;

        const auto restored = (float) child.getProperty ("value");
        const auto value = std::isnan (restored) ? apvts.getRawParameterValue (parameter->paramID)->load()
                                                 : parameter->convertFrom0to1 (parameter->convertTo0to1 (restored));

        child.setProperty ("value", value, nullptr);
    }

    apvts.replaceState (tree);
}
