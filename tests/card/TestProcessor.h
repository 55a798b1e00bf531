#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace controltest
{

//==============================================================================
/** A processor with just the parameters the card controls need to be tried on:
    "three" and "five" (choices of three and five) and "percent" (0 to 100, shown
    as a whole percentage such as "50%"). */
class TestProcessor final : public juce::AudioProcessor
{
public:
    TestProcessor()
    {
        addParameter (three = new juce::AudioParameterChoice (juce::ParameterID { "three", 1 }, "Three",
                                                              juce::StringArray { "A", "B", "C" }, 0));
        addParameter (five = new juce::AudioParameterChoice (juce::ParameterID { "five", 1 }, "Five",
                                                             juce::StringArray { "1", "2", "3", "4", "5" }, 0));
        addParameter (percent = new juce::AudioParameterFloat (juce::ParameterID { "percent", 1 }, "Percent",
                                                               juce::NormalisableRange<float> (0.0f, 100.0f), 0.0f,
                                                               juce::AudioParameterFloatAttributes().withStringFromValueFunction (
                                                                   [] (float v, int) { return juce::String (juce::roundToInt (v)) + "%"; })));
    }

    juce::AudioParameterChoice* three = nullptr;
    juce::AudioParameterChoice* five = nullptr;
    juce::AudioParameterFloat* percent = nullptr;

    const juce::String getName() const override { return "Test"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TestProcessor)
};

} // namespace controltest
