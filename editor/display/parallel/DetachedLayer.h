#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <memory>
#include <vector>

namespace editorui
{
    class LayerImagePool;

    //==============================================================================
    /**
        A transparency layer that can be drawn apart from the context it belongs to:
        on other threads, while the context goes on drawing what lies beneath it.

        It is taken from the context's state at the moment it is made, narrowed to a
        clip rectangle, and begins exactly as Graphics::beginTransparencyLayer would
        begin there: the same device origin, the same clip, an image of the same size.
        composite() blends it back exactly as endTransparencyLayer would. Drawn by the
        same calls, the screen ends up with the same pixels.

        The layer can be cut into slices of whole device rows, each drawn by the same
        calls on its own thread into its own image. A shape cut at a row boundary gives
        every row the coverage it has uncut, so the slices together hold the very pixels
        of the whole layer.

        Only the framework's own software renderer lets its state be read. In any other
        context (a platform renderer, or a subclass that watches the drawing calls) the
        layer is not detached, and the caller draws the usual way.
    */
    class DetachedLayer final
    {
    public:
        /** Made on the context's thread, before anything that should lie above the layer is
            drawn. `rowsHint` is where, in the context's coordinates, the drawing is expected
            to lie vertically: the slices share it out. It only balances the slices; whatever
            lies outside it is drawn all the same. */
        DetachedLayer (juce::Graphics& context, juce::Rectangle<int> clip, float opacity, int numSlices,
                       juce::Range<float> rowsHint, LayerImagePool& images);
        ~DetachedLayer();

        /** False where the context's renderer cannot be read; nothing else here may be used then. */
        bool isDetached() const noexcept { return detached; }

        int getNumSlices() const noexcept { return (int) slices.size(); }

        /** Draws one slice, on any one thread; every slice must be drawn by the same calls. */
        void drawSlice (int index, const std::function<void (juce::Graphics&)>& drawing);

        /** Blends the drawn layer into the context, on the context's thread. Returns false, and
            blends nothing, if the context's clip or transform is no longer what it was when the
            layer was made: a layer begun now would not be the layer that was drawn. */
        bool composite (juce::Graphics& context);

    private:
        struct Start;
        struct Slice;

        LayerImagePool* images = nullptr;
        std::unique_ptr<Start> start;
        std::vector<std::unique_ptr<Slice>> slices;
        bool detached = false;

        JUCE_DECLARE_NON_COPYABLE (DetachedLayer)
    };

} // namespace editorui
