#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace controltest
{

//==============================================================================
/** Paints into a fresh transparent image of the given size, at one image pixel per unit. */
inline juce::Image renderInto (int width, int height, const std::function<void (juce::Graphics&)>& painter)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    painter (g);
    return image;
}

/** The component's own paint only (no children), at its own size. */
inline juce::Image renderOwnPaint (juce::Component& c)
{
    return renderInto (c.getWidth(), c.getHeight(), [&c] (juce::Graphics& g) { c.paint (g); });
}

/** Largest difference of any channel, alpha included. */
inline int channelDistance (juce::Colour a, juce::Colour b)
{
    return juce::jmax (std::abs ((int) a.getRed() - (int) b.getRed()),
                       std::abs ((int) a.getGreen() - (int) b.getGreen()),
                       std::abs ((int) a.getBlue() - (int) b.getBlue()),
                       std::abs ((int) a.getAlpha() - (int) b.getAlpha()));
}

/** How many pixels of the area are within the tolerance of the colour. */
inline int countPixelsNear (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance)
{
    int count = 0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (channelDistance (image.getPixelAt (x, y), colour) <= tolerance)
                ++count;

    return count;
}

/** How many pixels of the area carry any ink at all. */
inline int countInkedPixels (const juce::Image& image, juce::Rectangle<int> area)
{
    int count = 0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > 40)
                ++count;

    return count;
}

} // namespace controltest
