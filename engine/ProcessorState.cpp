#include "engine/PluginProcessor.h"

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

    if (xml != nullptr && xml->hasTagName (apvts.state.getType()))
        apvts.replaceState (juce::ValueTree::fromXml (*xml));
}
