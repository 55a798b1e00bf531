#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace editorui
{

//==============================================================================
/** A frequency as the card shows it: "20.0 Hz", "440 Hz", "1.00 kHz", "12.5 kHz". */
juce::String hzText (double hz);

/** Reads a typed number; a k anywhere multiplies it by 1000. Returns 1 and writes
    value on success, or -1 and leaves value alone when the text holds no digit. */
float parseNumber (const juce::String& text, float& value);

//==============================================================================
// The rows' value texts, each from the parameter's normalised value, and their
// readers of typed text, each returning a normalised value in 0..1 or -1 to
// reject the text.

juce::String amountText (juce::AudioProcessor& processor, float normalised);
juce::String frequencyText (float normalised);
juce::String widthText (float normalised);
juce::String pinchText (float normalised);
juce::String percentText (float lo, bool bipolar, float normalised);

float parseAmount (juce::AudioProcessor& processor, const juce::String& text);
float parseFrequency (const juce::String& text);
float parseWidth (const juce::String& text);
float parsePinch (const juce::String& text);
float parsePercent (float lo, const juce::String& text);

} // namespace editorui
