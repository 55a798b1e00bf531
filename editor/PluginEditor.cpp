#include "engine/PluginProcessor.h"

juce::AudioProcessorEditor* TarvenceAudioProcessor::createEditor()
{
    return new juce::GenericAudioProcessorEditor (*this);
}
