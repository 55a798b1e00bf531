/*
 * Keeps ARGB software images that only ever grow, and hands entries out by an inUse flag, reusing
 * the first free one. Each use clears only the area the previous drawing recorded as dirty.
 */
#include "editor/display/parallel/LayerImagePool.h"

#include <algorithm>
#include <cstring>

namespace editorui
{

    juce::Image LayerImagePool::Entry::imageFor (juce::Rectangle<int> size)
    {
        // A 0×40 request becomes 1×40, so the image is never empty.
        const auto w = std::max (1, size.getWidth());
        const auto h = std::max (1, size.getHeight());

        if (! pixels.isValid() || pixels.getWidth() < w || pixels.getHeight() < h)
        {
            // Each side grows to the larger of old and new, so 300×100 followed by 100×300 settles
            // at 300×300. The new image starts cleared.
            pixels = juce::Image (juce::Image::ARGB, std::max (w, pixels.isValid() ? pixels.getWidth() : 0),
                                  std::max (h, pixels.isValid() ? pixels.getHeight() : 0), true,
                                  juce::SoftwareImageType());
        }
        else if (! dirty.isEmpty())
        {
            const juce::Image::BitmapData data (pixels, dirty.getX(), dirty.getY(), dirty.getWidth(), dirty.getHeight(),
                                                juce::Image::BitmapData::readWrite);

            for (int y = 0; y < data.height; ++y)
                std::memset (data.getLinePointer (y), 0, (size_t) (data.width * data.pixelStride));
        }

        // A drawing that never calls setDrawnArea leaves nothing to clear the next time.
        dirty = {};
        return pixels.getClippedImage ({ 0, 0, w, h });
    }

    LayerImagePool::Entry& LayerImagePool::take()
    {
        for (auto& e : entries)
        {
            if (! e->inUse)
            {
                e->inUse = true;
                return *e;
            }
        }

        // Entries sit behind unique_ptr, so references already handed out survive the vector
        // growing.
        auto& e = *entries.emplace_back (std::make_unique<Entry>());
        e.inUse = true;
        return e;
    }

    void LayerImagePool::giveBack (Entry& entry) noexcept { entry.inUse = false; }

} // namespace editorui
