#include "editor/display/FittedDrawing.h"

#include "card/Drawing.h"

#include <cmath>

namespace editorui
{
    namespace fitted
    {
        namespace
        {
            // Logical pixels of slack above and below a shape: more than the pixel a scaled
            // rectangle may lose to rounding at any scale the card allows.
            constexpr int rowMargin = 3;

            // Far beyond any display, yet safe from overflow when the card scales it.
            constexpr int unbounded = 1 << 20;
        } // namespace

        //==============================================================================
        ScopedRows::ScopedRows (juce::Graphics& g, juce::Rectangle<float> area)
            : context (g)
        {
            const auto top = area.getY();
            const auto bottom = area.getBottom();

            if (! (std::isfinite (top) && std::isfinite (bottom)) || top < -(float) unbounded
                || bottom > (float) unbounded)
                return;

            context.saveState();
            narrowed = context.reduceClipRegion (juce::Rectangle<int>::leftTopRightBottom (
                -unbounded, (int) std::floor (top) - rowMargin, unbounded, (int) std::ceil (bottom) + rowMargin));

            // A shape wholly outside the clip goes to the renderer as it is, which drops it
            // at once; an empty clip would stop it before the renderer saw it at all.
            if (! narrowed)
                context.restoreState();
        }

        ScopedRows::~ScopedRows()
        {
            if (narrowed)
                context.restoreState();
        }

        //==============================================================================
        void fillPath (juce::Graphics& g, juce::Colour colour, const juce::Path& path,
                       const juce::AffineTransform& transform)
        {
            g.setColour (colour);

            if (colour.isTransparent() || path.isEmpty())
                return;

            const ScopedRows rows (g,
                                   transform.isIdentity() ? path.getBounds() : path.getBoundsTransformed (transform));
            g.fillPath (path, transform);
        }

        void strokePath (juce::Graphics& g, juce::Colour colour, const juce::Path& path,
                         const juce::PathStrokeType& type, juce::Path& outline)
        {
            g.setColour (colour);

            if (colour.isTransparent())
                return;

            // What Graphics::strokePath does, with the outline kept for its bounds.
            type.createStrokedPath (outline, path, {}, g.getInternalContext().getPhysicalPixelScaleFactor());

            if (outline.isEmpty())
                return;

            const ScopedRows rows (g, outline.getBounds());
            g.fillPath (outline);
        }

        void crescent (juce::Graphics& g, const juce::Path& shape, float dx, float dy, juce::Colour colour)
        {
            if (colour.isTransparent())
                return;

            const ScopedRows rows (g, shape.getBounds());
            cardui::crescent (g, shape, dx, dy, juce::FillType (colour));
        }
    } // namespace fitted

} // namespace editorui
