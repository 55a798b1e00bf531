#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace cardui
{

    class CardSurface;

    //==============================================================================
    /**
        What the card surface keeps between paints, at the physical pixel scale it is
        drawn at: the layers that never move (edge, body, inner panel, grain and the
        picture backdrop's interior), the same with the foil laid over the panel for the
        focus it was last drawn at, and the gloss for that focus.

        Everything here is drawn as the software renderer would draw it directly, pixel
        for pixel: the still layers by the renderer itself, the foil and gloss by
        sampling their gradients with the renderer's own lookup tables and arithmetic and
        weighting them with the coverage the renderer gives the clipping shapes. Laying
        a cached layer over what lies beneath it then gives the very pixels the direct
        fill would, because every pixel of it is either opaque or touched by one shape
        only.
    */
    class CardLayerCache final
    {
    public:
        //==============================================================================
        CardLayerCache() = default;

        /** Readies the layers for one paint, rebuilding those the scale has outdated.
            False when this paint must draw every layer itself: at a scale below 1 (the
            body's rim would share pixels with the edge's), at one whose device pixels
            cannot be reached exactly, or for a theme whose edge or picture backdrop is
            not opaque. */
        bool prepare (juce::Graphics& g, const CardSurface& surface);

        /** Edge, body, inner panel, grain and the foil's gradient, and the backdrop's
            interior over them. */
        void drawUnderlay (juce::Graphics& g, const CardSurface& surface);

        /** Takes the backdrop's interior out of the clip. Whatever the card draws under
            the backdrop is hidden there, and drawUnderlay already put the backdrop in. */
        void skipBackdropInterior (juce::Graphics& g) const;

        /** The gloss over the whole card. */
        void drawGloss (juce::Graphics& g, const CardSurface& surface);

        //==============================================================================
        /** Pixels of one device row that a shape covers, with their anti-aliasing
            level; 255 or more is full cover. */
        struct Run
        {
            int y = 0;
            int x = 0;
            int width = 0;
            int level = 0;
        };

    private:
        //==============================================================================
        struct Focus
        {
            juce::Point<float> point;
            bool hover = false;
            bool valid = false;

            bool matches (juce::Point<float> p, bool h) const noexcept { return valid && point == p && hover == h; }
        };

        /** Part of the foiled layer, at its place in device pixels. */
        struct Tile
        {
            juce::Rectangle<int> area;
            juce::Image image;
        };

        void rebuildBase (const CardSurface& surface);
        void rebuildFoil (const CardSurface& surface);
        void rebuildGloss (const CardSurface& surface);
        void toPixels (juce::Graphics& g) const;
        void fromPixels (juce::Graphics& g) const;
        void drawInPixels (juce::Graphics& g, const juce::Image& image, juce::Point<int> origin,
                           juce::Rectangle<int> area) const;

        float scale = 0.0f;
        juce::AffineTransform device;
        juce::Rectangle<int> pixels, backdropInterior;
        std::vector<Run> foilCover, glossCover;

        juce::Image base, gloss;
        std::vector<Tile> foiled;
        juce::Rectangle<int> glossBounds;
        Focus foiledFor, glossFor;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CardLayerCache)
    };

} // namespace cardui
