#pragma once

#include "card/CardSpec.h"
#include "card/surface/CardSurface.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace cardui
{

//==============================================================================
/**
    The plug-in's window: one card surface drawn in card coordinates and scaled
    into the window, resizable at the card's aspect ratio.

    Hosts that ask get sizes on the card's ratio, where the card fills the window.
    Hosts that size the window themselves may give any size; the whole card is
    then drawn at the largest scale that fits, centred on the window's dark fill.

    Its 60 Hz timer is the kit's only clock: it repaints the picture (which
    animates by frames), eases the header's level toward the feed, and four
    times slower repaints the header and ribbon bands when their texts change.
*/
class CardEditor final : public juce::AudioProcessorEditor,
                         private juce::Timer
{
public:
    //==============================================================================
    /** With a null feed the editor reads an inert one of its own; a feed that is
        given must outlive the editor. */
    CardEditor (juce::AudioProcessor& processorToEdit, CardSpec spec, VuFeed* feed);
    ~CardEditor() override;

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void parentHierarchyChanged() override;
    void setScaleFactor (float newScale) override;

    /** Where the card goes in a window of this size, in the window's units: a
        uniform scale and a shift by whole device pixels, at pixelsPerUnit of those
        to each of the window's units. */
    static juce::AffineTransform placeCard (int width, int height, float pixelsPerUnit);

    /** One tick of the 60 Hz clock; public so that a test can step it by hand. */
    void timerCallback() override;

    //==============================================================================
    static const juce::Rectangle<int> headerBand;
    static const juce::Rectangle<int> ribbonBand;

    VuFeed defaultFeed;
    VuFeed* feed = nullptr;
    CardSurface surface;
    float shownLevel = 0.0f;
    float lastHeaderLevel = 1.0e9f;
    std::int32_t tick = 0;
    juce::String lastHeaderText;
    juce::String lastRibbonText;

private:
    void followPointer (const juce::MouseEvent& e);
    void leaveCard();
    void placeCardInWindow();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CardEditor)
};

} // namespace cardui
