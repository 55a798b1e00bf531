#pragma once

#include "editor/display/FittedDrawing.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace editorui
{

    /** How a frame reaches the pixels. As written, every shape is one plain fill or stroke
        into the whole clip and each swirl group's transparency layer covers the whole display.
        Fast gives exactly the same pixels for much less work: shapes cost only the rows they
        touch, fully transparent ones are skipped and the swirl groups' layers stop at what
        their swirls reach. The display paints the fast way. */
    enum class FrameDrawing
    {
        asWritten,
        fast
    };

    /** The frame's own fills and strokes: plain, as written, or through the fitted calls. */
    struct Pen final
    {
        Pen (juce::Graphics& context, FrameDrawing drawing)
            : g (context)
            , fast (drawing == FrameDrawing::fast)
        {
        }

        void fill (juce::Colour colour, const juce::Path& path)
        {
            if (fast)
            {
                fitted::fillPath (g, colour, path);
            }
            else
            {
                g.setColour (colour);
                g.fillPath (path);
            }
        }

        void stroke (juce::Colour colour, const juce::Path& path, const juce::PathStrokeType& type)
        {
            if (fast)
            {
                fitted::strokePath (g, colour, path, type, outline);
            }
            else
            {
                g.setColour (colour);
                g.strokePath (path, type);
            }
        }

        juce::Graphics& g;
        const bool fast;
        juce::Path outline;

        JUCE_DECLARE_NON_COPYABLE (Pen)
    };

    /** A fast pen's fills and strokes written down away from the context, each stroke already
        turned into the outline that the pen fills for a context of this pixel scale, to be
        laid down later by a fast pen with the very same calls. */
    struct RecordedPen final
    {
        explicit RecordedPen (float contextPixelScale)
            : pixelScale (contextPixelScale)
        {
        }

        void fill (juce::Colour colour, const juce::Path& path) { fills.push_back ({ colour, path }); }

        void stroke (juce::Colour colour, const juce::Path& path, const juce::PathStrokeType& type)
        {
            auto& f = fills.emplace_back();
            f.colour = colour;

            if (! colour.isTransparent())
                type.createStrokedPath (f.path, path, {}, pixelScale);
        }

        /** False, and nothing drawn, if the pen's context is not of the pixel scale recorded for. */
        bool replay (Pen& pen) const
        {
            if (! pen.fast || pen.g.getInternalContext().getPhysicalPixelScaleFactor() != pixelScale)
                return false;

            for (const auto& f : fills)
                pen.fill (f.colour, f.path);

            return true;
        }

        struct Fill
        {
            juce::Colour colour;
            juce::Path path;
        };

        const float pixelScale;
        std::vector<Fill> fills;
    };

} // namespace editorui
