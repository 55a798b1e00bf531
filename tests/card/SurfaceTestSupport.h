#pragma once

#include "card/CardSpec.h"
#include "card/ParameterLookup.h"
#include "engine/PluginProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <vector>

namespace surfacetest
{

//==============================================================================
/** Paints a component and its children into a fresh image at a pixel scale. */
inline juce::Image render (juce::Component& c, float pixelScale = 1.0f)
{
    juce::Image image (juce::Image::ARGB,
                       juce::roundToInt ((float) c.getWidth() * pixelScale),
                       juce::roundToInt ((float) c.getHeight() * pixelScale), true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (pixelScale));
    c.paintEntireComponent (g, true);
    return image;
}

inline int channelDistance (juce::Colour a, juce::Colour b)
{
    return juce::jmax (std::abs ((int) a.getRed() - (int) b.getRed()),
                       std::abs ((int) a.getGreen() - (int) b.getGreen()),
                       std::abs ((int) a.getBlue() - (int) b.getBlue()));
}

inline bool near (juce::Colour actual, juce::Colour expected, int tolerance)
{
    return channelDistance (actual, expected) <= tolerance;
}

//==============================================================================
/** Every parameter ID of the processor, in a fixed order to build rows from. */
inline const juce::StringArray& parameterIds()
{
    static const juce::StringArray ids { "amount", "frequency", "pinch", "width", "feedback", "spread", "mix", "range" };
    return ids;
}

inline std::vector<cardui::RowSpec> plainRows (int n)
{
    std::vector<cardui::RowSpec> rows;

    for (int i = 0; i < n; ++i)
    {
        cardui::RowSpec row;
        row.id = parameterIds()[i % parameterIds().size()];
        row.label = "Row";
        rows.push_back (row);
    }

    return rows;
}

inline std::vector<cardui::SlotSpec> staticSlots (int n)
{
    std::vector<cardui::SlotSpec> slots;

    for (int i = 0; i < n; ++i)
        slots.push_back ({ "s", {}, { { "v", 0.0f } }, {} });

    return slots;
}

//==============================================================================
/** An opaque picture in one flat colour, so what is drawn around and over it shows. */
class FlatPicture final : public juce::Component
{
public:
    explicit FlatPicture (juce::Colour c) : colour (c) {}
    void paint (juce::Graphics& g) override { g.fillAll (colour); }

private:
    juce::Colour colour;
};

} // namespace surfacetest
