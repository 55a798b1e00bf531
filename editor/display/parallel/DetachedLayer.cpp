#include "editor/display/parallel/DetachedLayer.h"

#include "editor/display/parallel/LayerBlend.h"
#include "editor/display/parallel/LayerImagePool.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>
#include <typeinfo>

namespace editorui
{

    namespace
    {
        using SavedState = juce::RenderingHelpers::SoftwareRendererSavedState;

        /** The software renderer keeps its state stack to itself; a pointer to that member,
            taken here where it is visible, reads it from any software renderer. */
        struct StateAccess final : juce::LowLevelGraphicsSoftwareRenderer
        {
            static constexpr auto stackMember = &StateAccess::stack;
        };

        /** The state the context draws with now, or nullptr if it is not the framework's own
            software renderer. A subclass is left alone: it may be watching the very calls a
            detached layer would bypass. */
        SavedState* currentStateOf (juce::Graphics& g)
        {
            auto& context = g.getInternalContext();

            if (typeid (context) != typeid (juce::LowLevelGraphicsSoftwareRenderer))
                return nullptr;

            auto& renderer = static_cast<juce::LowLevelGraphicsSoftwareRenderer&> (context);
            return &*(renderer.*StateAccess::stackMember);
        }

        bool sameTransform (const juce::RenderingHelpers::TranslationOrTransform& a,
                            const juce::RenderingHelpers::TranslationOrTransform& b) noexcept
        {
            return a.isOnlyTranslated == b.isOnlyTranslated && a.isRotated == b.isRotated && a.offset == b.offset
                   && a.complexTransform == b.complexTransform;
        }

        constexpr int unbounded = 1 << 24;

        /** The smallest rectangle holding every pixel of `rows` (in the image's own rows) that
            is not all zero. Only these change anything when the layer is blended. */
        juce::Rectangle<int> drawnArea (const juce::Image& image, juce::Range<int> rows)
        {
            const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
            rows = rows.getIntersectionWith ({ 0, image.getHeight() });

            auto left = std::numeric_limits<int>::max();
            auto right = std::numeric_limits<int>::min();
            auto top = std::numeric_limits<int>::max();
            auto bottom = std::numeric_limits<int>::min();
            const auto width = image.getWidth();

            for (int y = rows.getStart(); y < rows.getEnd(); ++y)
            {
                const auto* line = reinterpret_cast<const std::uint32_t*> (data.getLinePointer (y));
                std::uint32_t any = 0;

                for (int x = 0; x < width; ++x)
                    any |= line[x];

                if (any == 0)
                    continue;

                int first = 0;
                while (line[first] == 0)
                    ++first;

                int last = width - 1;
                while (line[last] == 0)
                    --last;

                left = std::min (left, first);
                right = std::max (right, last + 1);
                top = std::min (top, y);
                bottom = std::max (bottom, y + 1);
            }

            if (top > bottom)
                return {};

            return juce::Rectangle<int>::leftTopRightBottom (left, top, right, bottom);
        }

        /** What the renderer does when it draws a layer's image unscaled at `position` into
            `target` with the given opacity, but only over `area` (in the target's coordinates):
            elsewhere the layer is all zero, which blends to nothing.

            The renderer walks each row of the image as one run starting at `run`'s left: the
            run's first pixel is blended at the full opacity, the rest at 255/256 of it, or
            through a plain blend when that comes to 254/256 or more. */
        template <typename DestPixel>
        void blendDrawnPart (const juce::Image::BitmapData& target, const juce::Image::BitmapData& layer,
                             juce::Rectangle<int> run, juce::Point<int> position, juce::Rectangle<int> area,
                             int alpha)
        {
            const auto first = (juce::uint32) (alpha + 1);
            const auto scaled = (255u * first) >> 8;
            const auto rest = scaled < 0xfe ? scaled : 256u;

            for (int y = area.getY(); y < area.getBottom(); ++y)
            {
                auto* dest = reinterpret_cast<DestPixel*> (target.getLinePointer (y));
                const auto* src = reinterpret_cast<const juce::PixelARGB*> (layer.getLinePointer (y - position.y))
                                  - position.x;
                auto x = area.getX();

                if (x == run.getX())
                {
                    dest[x].blend (src[x], first);
                    ++x;
                }

                if constexpr (std::is_same_v<DestPixel, juce::PixelARGB>)
                {
                    blendLayerRun (target.getPixelPointer (x, y), layer.getPixelPointer (x - position.x, y - position.y),
                                   area.getRight() - x, rest);
                }
                else
                {
                    for (; x < area.getRight(); ++x)
                        if (src[x].getNativeARGB() != 0)
                            dest[x].blend (src[x], rest);
                }
            }
        }
    } // namespace

    //==============================================================================
    // What the context was drawing with when the layer was made; composite() checks it is still so.
    struct DetachedLayer::Start
    {
        SavedState::BaseRegionType::Ptr clip;
        juce::RenderingHelpers::TranslationOrTransform transform;
        juce::Image target;
        float opacity = 1.0f;
    };

    struct DetachedLayer::Slice
    {
        // A copy of the context's state, taken when the layer was made and turned into the
        // layer's state on the thread that draws the slice.
        std::unique_ptr<SavedState> parent;

        // The device rows of the slice, in the context's device coordinates.
        juce::Range<int> rows;

        LayerImagePool::Entry* pixels = nullptr;
        juce::Rectangle<int> layerBounds;
        juce::Image image;
        juce::Rectangle<int> drawn;
    };

    DetachedLayer::DetachedLayer (juce::Graphics& context, juce::Rectangle<int> clip, float opacity, int numSlices,
                                  juce::Range<float> rowsHint, LayerImagePool& imagePool)
        : images (&imagePool)
    {
        auto* current = currentStateOf (context);

        if (current == nullptr)
            return;

        detached = true;
        start = std::make_unique<Start>();
        start->clip = current->clip;
        start->transform = current->transform;
        start->target = current->image;
        start->opacity = opacity;

        // The hint's rows in device space, shared out between the slices; the first and last slice
        // reach beyond it, so together the slices hold every row.
        const auto toDevice = current->transform.getTransform();
        const auto deviceTop = juce::Point<float> (0.0f, rowsHint.getStart()).transformedBy (toDevice).y;
        const auto deviceBottom = juce::Point<float> (0.0f, rowsHint.getEnd()).transformedBy (toDevice).y;
        const auto top = std::isfinite (deviceTop) ? (double) std::min (deviceTop, deviceBottom) : 0.0;
        const auto bottom = std::isfinite (deviceBottom) ? (double) std::max (deviceTop, deviceBottom) : 0.0;
        numSlices = std::max (1, numSlices);

        for (int i = 0; i < numSlices; ++i)
        {
            const auto cut = [&] (int k)
            {
                if (k == 0)
                    return -unbounded;

                if (k == numSlices)
                    return unbounded;

                // A drawing is mostly busiest in the middle of its rows: the cuts share the rows out
                // as if the work rose evenly to the middle and fell evenly after it.
                const auto share = (double) k / numSlices;
                auto t = share < 0.5 ? std::sqrt (share / 2.0) : 1.0 - std::sqrt ((1.0 - share) / 2.0);
                return (int) std::clamp (std::round (top + (bottom - top) * t), (double) -unbounded + 1,
                                         (double) unbounded - 1);
            };

            auto slice = std::make_unique<Slice>();
            slice->rows = { cut (i), std::max (cut (i), cut (i + 1)) };
            slice->parent = std::make_unique<SavedState> (*current);

            // What reduceClipRegion does to the state, here on the copy.
            slice->parent->clipToRectangle (clip);

            // Every drawing call sets its own fill; starting from plain ones means nothing of the
            // context's fill or font is let go on a drawing thread.
            slice->parent->fillType = juce::FillType();
            slice->parent->font = juce::Font();
            slice->pixels = &images->take();
            slices.push_back (std::move (slice));
        }
    }

    DetachedLayer::~DetachedLayer()
    {
        for (auto& slice : slices)
            images->giveBack (*slice->pixels);
    }

    void DetachedLayer::drawSlice (int index, const std::function<void (juce::Graphics&)>& drawing)
    {
        jassert (detached);
        auto& slice = *slices[(size_t) index];
        auto& parent = *slice.parent;

        if (parent.clip == nullptr)
            return;

        // As the renderer begins a transparency layer: the clip's bounds become the layer, with
        // its origin at their corner. The layer's image is a kept one, wiped.
        slice.layerBounds = parent.clip->getClipBounds();
        slice.image = slice.pixels->imageFor (slice.layerBounds);

        auto layer = std::make_unique<SavedState> (parent);
        layer->image = slice.image;
        layer->transparencyLayerAlpha = start->opacity;
        layer->transform.moveOriginInDeviceSpace (-slice.layerBounds.getPosition());
        layer->cloneClipIfMultiplyReferenced();
        layer->clip->translate (-slice.layerBounds.getPosition());

        const auto rows = slice.rows - slice.layerBounds.getY();
        layer->clip = layer->clip->clipToRectangle (
            { -unbounded, rows.getStart(), 2 * unbounded, rows.getLength() });

        if (layer->clip != nullptr)
        {
            juce::LowLevelGraphicsSoftwareRenderer renderer (slice.image);
            (renderer.*StateAccess::stackMember).initialise (layer.release());

            juce::Graphics g (renderer);
            drawing (g);
        }

        slice.drawn = drawnArea (slice.image, rows);
        slice.pixels->setDrawnArea (slice.drawn);
    }

    bool DetachedLayer::composite (juce::Graphics& context)
    {
        jassert (detached);
        auto* current = currentStateOf (context);

        if (current == nullptr || current->clip != start->clip || ! sameTransform (current->transform, start->transform)
            || current->image != start->target)
            return false;

        // As the renderer ends a transparency layer: the layer's image, drawn at the layer's
        // place with the layer's opacity over the whole target.
        auto& targetImage = current->image;
        const auto alpha = juce::Colours::black.withAlpha (start->opacity).getAlpha();
        const auto format = targetImage.getFormat();

        if (alpha == 0)
            return true;

        if (format != juce::Image::ARGB && format != juce::Image::RGB)
        {
            // Blank outside what it drew, each slice's image blends to nothing elsewhere.
            for (auto& slice : slices)
            {
                if (! slice->image.isValid())
                    continue;

                auto target = targetImage.createLowLevelContext();
                target->setOpacity (start->opacity);
                target->drawImage (slice->image, juce::AffineTransform::translation (slice->layerBounds.getPosition()));
            }

            return true;
        }

        const juce::Image::BitmapData target (targetImage, juce::Image::BitmapData::readWrite);

        for (auto& slice : slices)
        {
            const auto position = slice->layerBounds.getPosition();
            const auto run = slice->image.getBounds().translated (position.x, position.y).getIntersection (
                targetImage.getBounds());
            const auto area = run.getIntersection (slice->drawn + position);

            if (area.isEmpty())
                continue;

            const juce::Image::BitmapData layer (slice->image, juce::Image::BitmapData::readOnly);

            if (format == juce::Image::ARGB)
                blendDrawnPart<juce::PixelARGB> (target, layer, run, position, area, alpha);
            else
                blendDrawnPart<juce::PixelRGB> (target, layer, run, position, area, alpha);
        }

        return true;
    }

} // namespace editorui
