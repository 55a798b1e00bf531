#pragma once

#include <juce_graphics/juce_graphics.h>

#include <memory>
#include <vector>

namespace editorui
{

    //==============================================================================
    /**
        Images that detached layers are drawn into, kept from frame to frame.

        A new image of a layer's size every frame would cost the painting thread a
        large allocation and its release, page by page, sixty times a second. A kept
        image only needs its last drawing wiped: each use records the area it left
        drawn on, and the next use clears just that.

        Images are taken and given back on the painting thread; between the two, one
        drawing thread at a time may use an image.
    */
    class LayerImagePool final
    {
    public:
        class Entry final
        {
        public:
            /** An all-zero ARGB image of exactly this size, sharing this entry's pixels, for
                one drawing; the entry grows if it is too small. */
            juce::Image imageFor (juce::Rectangle<int> size);

            /** Notes the area (in the image's coordinates) that the drawing left non-zero. */
            void setDrawnArea (juce::Rectangle<int> area) noexcept { dirty = area; }

        private:
            friend class LayerImagePool;

            juce::Image pixels;
            juce::Rectangle<int> dirty;
            bool inUse = false;
        };

        LayerImagePool() = default;

        Entry& take();
        void giveBack (Entry& entry) noexcept;

    private:
        std::vector<std::unique_ptr<Entry>> entries;

        JUCE_DECLARE_NON_COPYABLE (LayerImagePool)
    };

} // namespace editorui
