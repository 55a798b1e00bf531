#pragma once

#include "CardSpec.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace cardui
{

//==============================================================================
/**
    One row of the card, drawn like a trading card's attack, that is also the
    control of one parameter.

    A continuous row (no choices) drags, scrolls and takes a typed value after a
    double-click; a choice row cycles on a click, offers a menu when it has four
    or more choices, and steps through them with the wheel. Every change goes
    through a juce::ParameterAttachment, so the host sees a gesture around it.
*/
class ParamRow final : public juce::Component,
                       private juce::TextEditor::Listener
{
public:
    /** The RowSpec is copied; the theme must outlive the row. */
    ParamRow (juce::AudioProcessor& processor, const RowSpec& spec, const Theme& theme);
    ~ParamRow() override;

    //==============================================================================
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;

    //==============================================================================
    /** The text the row shows for the parameter's current value. */
    juce::String valueText() const;

    /** Closes the typed-entry editor, if one is open, applying its text first when asked. */
    void closeEditor (bool apply);

    /** Sets the parameter from typed text, through the RowSpec's parser or the row's
        own reader; text that cannot be read changes nothing. */
    void applyTyped (const juce::String& text);

private:
    //==============================================================================
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;
    void textEditorFocusLost (juce::TextEditor&) override;

    bool isChoiceRow() const noexcept { return ! spec.choices.empty(); }
    float currentValue() const;
    void setAsCompleteGesture (float normalised);
    void showChoiceMenu();
    void refreshAccessibilityTexts();
    juce::String titleText() const;
    juce::String descriptionText() const;

    //==============================================================================
    RowSpec spec;
    const Theme* theme = nullptr;

    // Stands in when the RowSpec names no parameter, so a mistyped ID gives an inert
    // row rather than an attachment on nothing.
    std::unique_ptr<juce::RangedAudioParameter> placeholder;

    juce::RangedAudioParameter* param = nullptr;
    juce::ParameterAttachment attachment;
    std::unique_ptr<juce::ParameterAttachment> link;
    std::unique_ptr<juce::TextEditor> editor;
    float dragStart = 0.0f;
    float wheelAccum = 0.0f;
    bool dragging = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParamRow)
};

} // namespace cardui
