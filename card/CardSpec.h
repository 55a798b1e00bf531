#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace cardui
{

//==============================================================================
/** The energy types of the card's icons; as the card's own energy it also picks
    the meter face and the foil's strength and stripes. */
enum class Energy : std::int32_t
{
    plain  = 0,
    grey   = 1,
    dark   = 2,
    red    = 3,
    blue   = 4,
    yellow = 5,
    purple = 6
};

/** A choice's label and the normalised parameter value it stands for. */
using Choice = std::pair<juce::String, float>;

/** Index of the choice nearest to a normalised value; the earlier one wins a tie.
    The list must not be empty. */
inline int nearestChoice (const std::vector<Choice>& choices, float value) noexcept
{
    int best = 0;
    auto bestDistance = std::abs (choices.front().second - value);

    for (int i = 1; i < (int) choices.size(); ++i)
    {
        const auto distance = std::abs (choices[(size_t) i].second - value);

        if (distance < bestDistance)
        {
            best = i;
            bestDistance = distance;
        }
    }

    return best;
}

//==============================================================================
/** The card's colours. Those left transparent must be set by whoever fills the card. */
struct Theme
{
    juce::Colour body          { 0xFFD4D7DB };
    juce::Colour edge          { 0xFF8D9299 };
    juce::Colour panelTop      { 0x00000000 };
    juce::Colour panelBottom   { 0x00000000 };
    juce::Colour ink           { 0x00000000 };
    juce::Colour inkSoft       { 0x00000000 };
    juce::Colour rule          { 0x00000000 };
    juce::Colour hoverFill     { 0x00000000 };
    juce::Colour pictureTop    { 0xFFE9D38A };
    juce::Colour pictureBottom { 0xFF9C7A2C };
    juce::Colour ribbonLeft    { 0x00000000 };
    juce::Colour ribbonRight   { 0x00000000 };
    juce::Colour ribbonInk     { 0x00000000 };
    juce::Colour pill          { 0x00000000 };
    juce::Colour pillInk       { 0x00000000 };
    juce::Colour pillLit       { 0x00000000 };
    juce::Colour pillLitInk    { 0x00000000 };
    juce::Colour accent        { 0xFFC8102E };
    juce::Colour accentInk     { 0xFFB3242E };
};

//==============================================================================
/** One parameter row. Every function object is optional; the row falls back to
    the plain texts and the parameter's own text and reader when one is empty. */
struct RowSpec
{
    juce::String id;
    juce::String label;
    juce::String description;
    juce::String suffix;
    std::vector<Energy> energies;
    bool ability = false;
    std::vector<Choice> choices;
    std::function<juce::String (float)> formatter;
    std::function<float (const juce::String&)> parser;
    std::function<juce::String()> titleFn;
    std::function<juce::String()> descriptionFn;
    juce::String linkId;
};

//==============================================================================
/** One cell of the bottom bar. With no matching parameter the slot is static and
    shows its first choice; a slot without any choice shows an empty pill. */
struct SlotSpec
{
    juce::String label;
    juce::String paramId;
    std::vector<Choice> choices;
    std::function<void (float)> onPick;
};

//==============================================================================
/** The whole description of a card. The kit only reads it. */
struct CardSpec
{
    Theme theme;
    Energy energy = Energy::plain;
    bool grain = false;
    juce::String stage;
    juce::String title;
    juce::String number;
    juce::String flavour;
    juce::String illustrator;
    juce::String setNumber;
    std::function<juce::String()> ribbon;
    std::vector<RowSpec> rows;
    std::vector<SlotSpec> slots;
    std::function<std::unique_ptr<juce::Component>()> art;
    std::function<std::pair<juce::String, juce::String>()> header;
};

//==============================================================================
/** What a meter reads. A producer on any thread may store the atomics; the kit
    only loads them, on the message thread. The defaults are an inert feed. */
struct VuFeed
{
    std::int64_t reserved[2] { 0, 0 }; // the producer's own; the kit never touches them
    std::atomic<float> needle { 0.0f };
    std::atomic<float> gainReduction { 0.0f };
    std::atomic<int> mode { 1 };
    std::atomic<bool> on { true };
    double sampleRate = 48000.0;       // the producer's own; the kit never reads it
};

} // namespace cardui
