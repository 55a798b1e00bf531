/*
 * Builds the card from its description and lays it out in fixed card coordinates. The constructor
 * wires the meter to the feed, picks the art or the meter as the picture, adds one owned ParamRow
 * per RowSpec and one Slot per SlotSpec, and seeds the sparkles. resized then places these
 * children in set bands.
 */
#include "card/surface/CardSurface.h"

#include "card/surface/CardLayerCache.h"

namespace cardui
{

//==============================================================================
CardSurface::CardSurface (juce::AudioProcessor& processor, CardSpec specToUse, VuFeed& feed)
    : spec (std::move (specToUse)),
      layers (std::make_unique<CardLayerCache>())
{
    // Each lambda holds the feed by reference and loads its atomic on every call, so the feed has
    // to outlive the surface.
    meter.level = [&feed] { return feed.needle.load(); };
    meter.mode = [&feed] { return feed.mode.load(); };
    meter.on = [&feed] { return feed.on.load(); };
    meter.face = (int) spec.energy;

    // The art factory runs here, before picture() is first called. That way the child added next
    // is the art whenever the factory yields one.
    if (spec.art)
        art = spec.art();

    addAndMakeVisible (picture());

    for (const auto& rowSpec : spec.rows)
        addAndMakeVisible (rows.add (new ParamRow (processor, rowSpec, spec.theme)));

    for (const auto& slotSpec : spec.slots)
        addAndMakeVisible (slots.add (new Slot (processor, slotSpec, spec.theme)));

    sparkles = seedSparkles (spec.title);

    // Sizing comes last, so any resized it triggers finds the picture, rows and slots already in
    // place.
    setSize (cardWidth, cardHeight);
}

CardSurface::~CardSurface() = default;

//==============================================================================
juce::Component& CardSurface::picture() noexcept
{
    if (art != nullptr)
        return *art;

    return meter;
}

std::vector<CardSurface::Sparkle> CardSurface::seedSparkles (const juce::String& title)
{
    // Seeding from the title's hash gives the same sparkles for the same title: x lies in 12 to
    // 428, y in 12 to 602 and size in 1.2 to 3.4.
    juce::Random random ((juce::int64) title.hashCode());
    std::vector<Sparkle> result;
    result.reserve (70);

    for (int i = 0; i < 70; ++i)
    {
        Sparkle s;
        s.x = random.nextFloat() * 416.0f + 12.0f;
        s.y = random.nextFloat() * 590.0f + 12.0f;
        s.size = random.nextFloat() * 2.2f + 1.2f;
        result.push_back (s);
    }

    return result;
}

//==============================================================================
void CardSurface::resized()
{
    picture().setBounds (26, 62, 388, 238);

    // The rows share the band from 340 to 540, centred in it when there are too
    // few to fill it at their tallest. The top advances unrounded so the rounding
    // does not pile up down the list.
    if (const auto n = rows.size(); n > 0)
    {
        // Seven rows get 200 / 7 ≈ 28.6 each and fill 340 to 540. Two rows hit the 60 cap, so
        // their 120 start at 340 + 40 = 380.
        const auto h = juce::jmin (200.0f / (float) juce::jmax (n, 1), 60.0f);
        auto top = 340.0f + (200.0f - (float) n * h) / 2.0f;

        for (auto* row : rows)
        {
            row->setBounds (20, juce::roundToInt (top), 400, juce::roundToInt (h));
            top += h;
        }
    }

    if (const auto m = slots.size(); m > 0)
    {
        // Three slots are 132 wide each, at x = 22, 154 and 286.
        const auto w = 396.0f / (float) m;

        for (int i = 0; i < m; ++i)
            slots.getUnchecked (i)->setBounds (juce::roundToInt (22.0f + (float) i * w), 548, juce::roundToInt (w), 26);
    }
}

} // namespace cardui
