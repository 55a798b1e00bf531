#pragma once

#include "CardSpec.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace cardui
{

//==============================================================================
/**
    One cell of the card's bottom bar: a caption and a value pill.

    Bound to a parameter, it shows the choice the parameter is at and moves it to
    the next choice on every click, as one complete gesture. Without a parameter it
    is static and only shows its first choice.
*/
class Slot final : public juce::Component
{
public:
    /** The SlotSpec is copied; the theme must outlive the slot. */
    Slot (juce::AudioProcessor& processor, const SlotSpec& spec, const Theme& theme);
    ~Slot() override;

    //==============================================================================
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

private:
    //==============================================================================
    /** Index of the choice the slot shows; -1 when it has no choices at all. */
    int currentChoice() const;

    //==============================================================================
    SlotSpec spec;
    const Theme* theme = nullptr;
    juce::RangedAudioParameter* param = nullptr;
    std::unique_ptr<juce::ParameterAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Slot)
};

} // namespace cardui
