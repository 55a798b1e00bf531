#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace editorui
{

    //==============================================================================
    /**
        Fills and strokes that give the very pixels of juce::Graphics::fillPath and
        strokePath, for less work.

        JUCE's software renderer builds a shape's coverage over every row of the clip and
        walks all of those rows three times, however few the shape touches. The display
        draws hundreds of small shapes a frame into clips a whole display high, so most
        of that work went on empty rows. These calls first narrow the clip to the rows
        the shape can touch. Across a row nothing changes: the clip keeps its left and
        right edges, where the renderer pins anything that pokes out, so every coverage
        value stays the same as long as the clip was one rectangle and the context is not
        rotated (both hold for the display, which has no children, nothing over it and
        is only ever scaled).

        Each call sets the colour on the context first, as setColour would, so the last
        colour stays set; a colour with no opacity left then draws nothing and is skipped.
    */
    namespace fitted
    {
        void fillPath (juce::Graphics& g, juce::Colour colour, const juce::Path& path,
                       const juce::AffineTransform& transform = {});

        /** `outline` is scratch space for the stroke's outline, reused from call to call. */
        void strokePath (juce::Graphics& g, juce::Colour colour, const juce::Path& path,
                         const juce::PathStrokeType& type, juce::Path& outline);

        /** cardui::crescent, which never draws outside the shape. */
        void crescent (juce::Graphics& g, const juce::Path& shape, float dx, float dy, juce::Colour colour);

        /** Narrows the clip to the rows an area (in the context's own coordinates) covers,
            for the life of the object. An area that is not finite leaves the clip as it is. */
        class ScopedRows final
        {
        public:
            ScopedRows (juce::Graphics& g, juce::Rectangle<float> area);
            ~ScopedRows();

        private:
            juce::Graphics& context;
            bool narrowed = false;

            JUCE_DECLARE_NON_COPYABLE (ScopedRows)
        };
    } // namespace fitted

} // namespace editorui
