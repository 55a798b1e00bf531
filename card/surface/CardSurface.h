#pragma once

#include "card/CardSpec.h"
#include "card/ParamRow.h"
#include "card/Slot.h"
#include "card/meter/VuView.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>
#include <vector>

namespace cardui
{

class CardLayerCache;

//==============================================================================
/**
    The card itself, always 440 x 614 in card coordinates: the picture (or the
    meter when the description brings none), one row per RowSpec, one slot per
    SlotSpec, and the foil, header, ribbon and footer painted around them.

    The editor scales it to the window with a transform, so nothing in here
    ever sees the window's size. What does not move with the pointer, and the foil
    and gloss for where the pointer last was, it keeps between paints at the pixel
    scale it is drawn at (CardLayerCache).
*/
class CardSurface final : public juce::Component
{
public:
    //==============================================================================
    static constexpr int cardWidth = 440;
    static constexpr int cardHeight = 614;

    /** One star of the foil; its outer radius is 1.6 x size. */
    struct Sparkle
    {
        float x = 0.0f;
        float y = 0.0f;
        float size = 0.0f;
    };

    //==============================================================================
    /** The feed must outlive the surface: the meter keeps reading it. */
    CardSurface (juce::AudioProcessor& processor, CardSpec spec, VuFeed& feed);
    ~CardSurface() override;

    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;

    void paintFoil (juce::Graphics& g, juce::Rectangle<float> area) const;
    void paintHeader (juce::Graphics& g) const;

    /** The point the foil and gloss follow: the pointer while it is over the card. */
    juce::Point<float> focus() const noexcept;

    /** The picture component, or the meter when the card has none. */
    juce::Component& picture() noexcept;

    /** The 70 sparkles a title's hash code seeds. */
    static std::vector<Sparkle> seedSparkles (const juce::String& title);

    /** The foil's rainbow over an area, for the current focus and the card's energy. */
    juce::ColourGradient foilGradient (juce::Rectangle<float> area) const;

    /** The gloss over the card, for the current focus. */
    juce::ColourGradient glossGradient() const;

    //==============================================================================
    std::function<float()> levelSource;
    VuView meter;
    CardSpec spec;
    juce::OwnedArray<ParamRow> rows;
    juce::OwnedArray<Slot> slots;
    std::vector<Sparkle> sparkles;
    std::unique_ptr<juce::Component> art;
    juce::Point<float> mouse;
    bool hover = false;

    /** When false, every paint draws every layer afresh: the reference the cached
        layers are held to, pixel for pixel. */
    bool cachesLayers = true;

private:
    friend class CardLayerCache;

    static juce::Rectangle<float> panelArea() noexcept { return { 11.0f, 11.0f, 418.0f, 592.0f }; }
    static juce::Path panelOutline();
    static juce::Path bodyOutline();

    void paintBase (juce::Graphics& g) const;
    void paintGrain (juce::Graphics& g) const;
    void paintSparkles (juce::Graphics& g) const;
    void paintFrameUnder (juce::Graphics& g) const;
    void paintAboveFrame (juce::Graphics& g, bool onlyWhereSeen) const;

    std::unique_ptr<CardLayerCache> layers;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CardSurface)
};

} // namespace cardui
