#include "editor/display/SpirrowArt.h"

#include "editor/model/ChainModel.h"

namespace editorui
{

// Placeholder until the component is written: finds its parameters and draws nothing.
SpirrowArt::SpirrowArt (TarvenceAudioProcessor& p)
    : processor (p),
      amount (findParameter (p, "amount")),
      frequency (findParameter (p, "frequency")),
      pinch (findParameter (p, "pinch")),
      feedback (findParameter (p, "feedback")),
      spread (findParameter (p, "spread")),
      mix (findParameter (p, "mix")),
      frequencyAttachment (*frequency, [this] (float) { repaint(); }, nullptr)
{
}

SpirrowArt::~SpirrowArt() = default;

void SpirrowArt::mouseMove (const juce::MouseEvent&) {}
void SpirrowArt::mouseDown (const juce::MouseEvent&) {}
void SpirrowArt::mouseDrag (const juce::MouseEvent&) {}
void SpirrowArt::mouseUp (const juce::MouseEvent&) {}
void SpirrowArt::mouseDoubleClick (const juce::MouseEvent&) {}
void SpirrowArt::paint (juce::Graphics&) {}
void SpirrowArt::resized() {}

juce::Rectangle<int> SpirrowArt::plotArea() const noexcept { return {}; }
juce::Rectangle<float> SpirrowArt::flagHitArea() const noexcept { return {}; }
float SpirrowArt::flagValueAt (float) const noexcept { return 0.0f; }

} // namespace editorui
