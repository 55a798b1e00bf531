#pragma once

#include "BareProcessor.h"

namespace controltest
{

//==============================================================================
/** A processor with just the parameters the card controls need to be tried on:
    "three" and "five" (choices of three and five) and "percent" (0 to 100, shown
    as a whole percentage such as "50%"). */
class TestProcessor final : public BareProcessor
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

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TestProcessor)
};

} // namespace controltest
