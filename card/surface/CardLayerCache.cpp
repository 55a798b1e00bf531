#include "card/surface/CardLayerCache.h"

#include "card/surface/CardSurface.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

namespace cardui
{

    namespace
    {
        using Run = CardLayerCache::Run;

        /** Gathers the pixel runs an edge table hands its filler, in the order it hands them. */
        struct RunCollector
        {
            std::vector<Run>& runs;
            int y = 0;

            void setEdgeTableYPos (int newY) noexcept { y = newY; }
            void handleEdgeTablePixel (int x, int level) { runs.push_back ({ y, x, 1, level }); }
            void handleEdgeTablePixelFull (int x) { runs.push_back ({ y, x, 1, 255 }); }
            void handleEdgeTableLine (int x, int width, int level) { runs.push_back ({ y, x, width, level }); }
            void handleEdgeTableLineFull (int x, int width) { runs.push_back ({ y, x, width, 255 }); }
        };

        /** The pixels a fill of `shape` reaches inside a clip to `outline`, with the levels
            the renderer weights them by: the same two tables it builds, met the same way. */
        std::vector<Run> coverageOf (juce::EdgeTable shape, const juce::Path& outline, juce::Rectangle<int> pixels,
                                     const juce::AffineTransform& device)
        {
            shape.clipToEdgeTable (juce::EdgeTable (pixels, outline, device));

            std::vector<Run> runs;
            RunCollector collector{ runs };
            shape.iterate (collector);
            return runs;
        }

        /** The renderer prepares a gradient for device pixels by moving it half a pixel, so that
            it is sampled at pixel centres; a plain shift it applies to the end points and then
            samples untransformed. Returns whether the gradient was moved that way. */
        bool toDevice (juce::ColourGradient& gradient, juce::AffineTransform& transform) noexcept
        {
            transform = transform.translated (-0.5f, -0.5f);

            if (! transform.isOnlyTranslation())
                return false;

            gradient.point1.applyTransform (transform);
            gradient.point2.applyTransform (transform);
            transform = {};
            return true;
        }

        //==============================================================================
        /** A linear gradient's colour at each device pixel, reckoned as the software
            renderer reckons it: its lookup table, its 12-bit fixed-point steps along a row. */
        class LinearSampler
        {
        public:
            LinearSampler (juce::ColourGradient gradient, juce::AffineTransform transform)
            {
                toDevice (gradient, transform);
                numEntries = gradient.createLookupTable (transform, table) - 1;

                auto p1 = gradient.point1;
                auto p2 = gradient.point2;

                if (! transform.isIdentity())
                {
                    auto p3 = juce::Line<float> (p2, p1).getPointAlongLine (0.0f, 100.0f);

                    p1.applyTransform (transform);
                    p2.applyTransform (transform);
                    p3.applyTransform (transform);

                    p2 = juce::Line<float> (p2, p3).findNearestPointTo (p1);
                }

                vertical = std::abs (p1.x - p2.x) < 0.001f;
                horizontal = std::abs (p1.y - p2.y) < 0.001f;

                const auto steps = (double) ((int64_t) numEntries << scaleBits);

                if (vertical)
                {
                    scale = juce::roundToInt (steps / (double) (p2.y - p1.y));
                    start = juce::roundToInt (p1.y * (float) scale);
                }
                else if (horizontal)
                {
                    scale = juce::roundToInt (steps / (double) (p2.x - p1.x));
                    start = juce::roundToInt (p1.x * (float) scale);
                }
                else
                {
                    grad = (p2.getY() - p1.y) / (double) (p1.x - p2.x);
                    yTerm = p1.getY() - p1.x / grad;
                    scale = juce::roundToInt (steps / (yTerm * grad - (p2.y * grad - p2.x)));
                    grad *= scale;
                }
            }

            void setRow (int y) noexcept
            {
                if (vertical)
                    rowPixel = table[juce::jlimit (0, numEntries, (y * scale - start) >> scaleBits)];
                else if (! horizontal)
                    start = juce::roundToInt ((y - yTerm) * grad);
            }

            juce::PixelARGB at (int x) const noexcept
            {
                return vertical ? rowPixel : table[juce::jlimit (0, numEntries, (x * scale - start) >> scaleBits)];
            }

            /** Lays the gradient over `under` for the columns [x0, x1) of the current row and
                writes the result to `out`, as the renderer's gradient filler does: at full cover
                (a level of 255 or more) it blends each pixel whole, else weighted by the level. */
            template <typename OutPixel>
            void layRun (const juce::PixelARGB* under, OutPixel* out, int x0, int x1, int level) const noexcept
            {
                if (level >= 255)
                    layRun (under, out, x0, x1,
                            [] (juce::PixelARGB& p, const juce::PixelARGB& over) { p.blend (over); });
                else
                    layRun (under, out, x0, x1,
                            [level] (juce::PixelARGB& p, const juce::PixelARGB& over)
                            { p.blend (over, (juce::uint32) level); });
            }

        private:
            static constexpr int scaleBits = 12;

            template <typename OutPixel, typename Blend>
            void layRun (const juce::PixelARGB* under, OutPixel* out, int x0, int x1, Blend&& blend) const noexcept
            {
                auto position = x0 * scale - start;

                // Neighbours mostly share both the pixel under them (the panel's gradient runs
                // down, not across) and the table's colour, and then the result too.
                juce::uint32 lastUnder = 0, lastOver = 0;
                juce::PixelARGB lastResult (0, 0, 0, 0);

                for (int x = x0; x < x1; ++x, position += scale)
                {
                    const auto& over = vertical ? rowPixel : table[juce::jlimit (0, numEntries, position >> scaleBits)];
                    const auto pixel = *under++;

                    if (x == x0 || pixel.getNativeARGB() != lastUnder || over.getNativeARGB() != lastOver)
                    {
                        lastUnder = pixel.getNativeARGB();
                        lastOver = over.getNativeARGB();
                        lastResult = pixel;

                        // A clear entry leaves the pixel as it is, as the blend would.
                        if (lastOver != 0)
                            blend (lastResult, over);
                    }

                    (out++)->set (lastResult);
                }
            }

            juce::HeapBlock<juce::PixelARGB> table;
            int numEntries = 0, start = 0, scale = 0;
            double grad = 0.0, yTerm = 0.0;
            bool vertical = false, horizontal = false;
            juce::PixelARGB rowPixel;
        };

        //==============================================================================
        /** A radial gradient's colour at each device pixel, reckoned as the software
            renderer reckons it, for a device transform without rotation.

            The renderer takes a square root per pixel. Here the squared distance splits
            into a column part and a row part, and since the lookup index only grows with
            that distance, the distances at which the colour changes are found once, by
            bisection over the same arithmetic; each pixel then costs an addition and a
            comparison while a row is walked outward from the centre. */
        class RadialSampler
        {
        public:
            RadialSampler (juce::ColourGradient gradient, juce::AffineTransform transform, int width)
            {
                shifted = toDevice (gradient, transform);
                numEntries = gradient.createLookupTable (transform, table) - 1;

                gx1 = gradient.point1.x;
                gy1 = gradient.point1.y;
                const auto diff = gradient.point1 - gradient.point2;
                maxDist = diff.x * diff.x + diff.y * diff.y;
                invScale = numEntries / std::sqrt (maxDist);

                if (! shifted)
                    inverse = transform.inverted();

                columnSquares.resize ((size_t) juce::jmax (0, width));
                findSteps();
            }

            /** False for a rotated or skewed transform, which this sampler does not reckon with. */
            bool isAxisAligned() const noexcept { return shifted || (inverse.mat01 == 0.0f && inverse.mat10 == 0.0f); }

            void setRow (int y) noexcept
            {
                double offsetX = 0.0;

                if (shifted)
                {
                    offsetX = -gx1;
                    const auto dy = y - gy1;
                    rowSquare = dy * dy;
                }
                else
                {
                    const auto floatY = (float) y;
                    offsetX = inverse.mat01 * floatY + inverse.mat02 - gx1;
                    const auto dy = inverse.mat11 * floatY + inverse.mat12 - gy1;
                    rowSquare = dy * dy;
                }

                if (! columnsReady || offsetX != columnOffset)
                    fillColumns (offsetX);
            }

            /** Writes the gradient for the columns [x0, x1) of the current row into `line`,
                as laid over clear pixels. */
            void fillRun (juce::PixelARGB* line, int x0, int x1, int level) const noexcept
            {
                const auto split = juce::jlimit (x0, x1, centre);

                if (split < x1)
                    fillOutward (line, split, x1, 1, level);

                if (x0 < split)
                    fillOutward (line, split - 1, x0 - 1, -1, level);
            }

            /** How far from the centre, in the gradient's own units, any colour is left:
                beyond it every pixel is clear. */
            double reach() const noexcept
            {
                for (auto i = values.size(); i-- > 0;)
                    if (values[i].getNativeARGB() != 0)
                        return i < steps.size() ? std::sqrt (steps[i]) : std::numeric_limits<double>::infinity();

                return 0.0;
            }

        private:
            /** The renderer's lookup index for a squared distance. */
            int indexAt (double d2) const noexcept
            {
                if (d2 >= maxDist)
                    return numEntries;

                return juce::jmin (numEntries, juce::roundToInt (std::sqrt (d2) * invScale));
            }

            void fillColumns (double offsetX)
            {
                columnOffset = offsetX;
                columnsReady = true;
                centre = (int) columnSquares.size();

                for (size_t i = 0; i < columnSquares.size(); ++i)
                {
                    const auto px = (double) (int) i;
                    const auto dx = shifted ? px + offsetX : (double) inverse.mat00 * px + offsetX;
                    columnSquares[i] = dx * dx;

                    if (dx >= 0.0 && centre == (int) columnSquares.size())
                        centre = (int) i;
                }
            }

            /** For every index whose colour differs from the one before, the least squared
                distance that reaches it. */
            void findSteps()
            {
                values.push_back (table[indexAt (0.0)]);

                for (int k = 1; k <= numEntries; ++k)
                {
                    if (table[k].getNativeARGB() == table[k - 1].getNativeARGB())
                        continue;

                    // Non-negative doubles order like their bit patterns.
                    auto below = (juce::uint64) 0;
                    auto above = bitsOf (maxDist);

                    while (above - below > 1)
                    {
                        const auto middle = below + (above - below) / 2;

                        if (indexAt (doubleOf (middle)) >= k)
                            above = middle;
                        else
                            below = middle;
                    }

                    const auto at = doubleOf (above);
                    const auto pixel = table[indexAt (at)];

                    if (! steps.empty() && steps.back() == at)
                        values.back() = pixel;
                    else
                    {
                        steps.push_back (at);
                        values.push_back (pixel);
                    }
                }
            }

            /** Squared distances only grow from the centre outward, so each pixel only has to
                check whether it has passed the next colour change. */
            void fillOutward (juce::PixelARGB* line, int from, int to, int direction, int level) const noexcept
            {
                const auto numSteps = steps.size();
                auto step = firstStepAbove (columnSquares[(size_t) from] + rowSquare);

                if (level >= 255)
                {
                    for (int x = from; x != to; x += direction)
                    {
                        const auto d2 = columnSquares[(size_t) x] + rowSquare;

                        while (step < numSteps && d2 >= steps[step])
                            ++step;

                        line[x] = values[step];
                    }

                    return;
                }

                for (int x = from; x != to; x += direction)
                {
                    const auto d2 = columnSquares[(size_t) x] + rowSquare;

                    while (step < numSteps && d2 >= steps[step])
                        ++step;

                    juce::PixelARGB pixel (0, 0, 0, 0);
                    pixel.blend (values[step], (juce::uint32) level);
                    line[x] = pixel;
                }
            }

            size_t firstStepAbove (double d2) const noexcept
            {
                return (size_t) (std::upper_bound (steps.begin(), steps.end(), d2) - steps.begin());
            }

            static juce::uint64 bitsOf (double d) noexcept
            {
                juce::uint64 bits;
                std::memcpy (&bits, &d, sizeof (bits));
                return bits;
            }

            static double doubleOf (juce::uint64 bits) noexcept
            {
                double d;
                std::memcpy (&d, &bits, sizeof (d));
                return d;
            }

            juce::HeapBlock<juce::PixelARGB> table;
            int numEntries = 0;
            bool shifted = false;
            juce::AffineTransform inverse;
            double gx1 = 0.0, gy1 = 0.0, maxDist = 0.0, invScale = 0.0;

            std::vector<double> steps;
            std::vector<juce::PixelARGB> values;

            std::vector<double> columnSquares;
            double columnOffset = 0.0, rowSquare = 0.0;
            bool columnsReady = false;
            int centre = 0;
        };

        bool isOpaque (const juce::Image& image, juce::Rectangle<int> area)
        {
            const juce::Image::BitmapData data (image, area.getX(), area.getY(), area.getWidth(), area.getHeight());

            for (int y = 0; y < data.height; ++y)
            {
                const auto* pixel = reinterpret_cast<const juce::PixelARGB*> (data.getLinePointer (y));

                for (int x = 0; x < data.width; ++x)
                    if (pixel[x].getAlpha() != 0xFF)
                        return false;
            }

            return true;
        }

        juce::Image pixelImage (juce::Rectangle<int> pixels)
        {
            return { juce::Image::ARGB, pixels.getWidth(), pixels.getHeight(), true, juce::SoftwareImageType() };
        }
    } // namespace

    //==============================================================================
    bool CardLayerCache::prepare (juce::Graphics& g, const CardSurface& surface)
    {
        const auto& theme = surface.spec.theme;

        if (! theme.edge.isOpaque() || ! theme.pictureTop.isOpaque() || ! theme.pictureBottom.isOpaque())
            return false;

        const auto s = g.getInternalContext().getPhysicalPixelScaleFactor();

        if (s < 1.0f || s * (1.0f / s) != 1.0f)
            return false;

        if (s != scale || base.isNull())
        {
            scale = s;
            rebuildBase (surface);
        }

        return true;
    }

    void CardLayerCache::rebuildBase (const CardSurface& surface)
    {
        // At 1 the renderer keeps to a plain shift and samples gradients untransformed.
        device = scale == 1.0f ? juce::AffineTransform() : juce::AffineTransform::scale (scale);
        pixels = { 0, 0, (int) std::ceil (440.0f * scale), (int) std::ceil (614.0f * scale) };

        base = pixelImage (pixels);

        {
            juce::Graphics g (base);
            g.addTransform (device);
            surface.paintBase (g);
            g.reduceClipRegion (CardSurface::panelOutline());
            surface.paintGrain (g);
        }

        // The pixels the opaque backdrop covers whole; nothing under it shows there.
        const auto inner = juce::Rectangle<float> (22.0f, 58.0f, 396.0f, 246.0f).transformedBy (device);
        backdropInterior = juce::Rectangle<int>::leftTopRightBottom (
            (int) std::ceil (inner.getX()), (int) std::ceil (inner.getY()), (int) std::floor (inner.getRight()),
            (int) std::floor (inner.getBottom()));

        {
            juce::Graphics g (base);
            g.reduceClipRegion (backdropInterior);
            g.addTransform (device);
            surface.paintFrameUnder (g);
        }

        foilCover = coverageOf (juce::EdgeTable (CardSurface::panelArea().transformedBy (device)),
                                CardSurface::panelOutline(), pixels, device);
        glossCover = coverageOf (juce::EdgeTable (surface.getLocalBounds().transformedBy (device)),
                                 CardSurface::bodyOutline(), pixels, device);

        // The foiled layer is kept in tiles: where the card is opaque, one without alpha,
        // which is drawn by copying rather than blending (an opaque pixel blended gives
        // itself); round it, thin ones with alpha.
        const auto covered = juce::Rectangle<float> (0.0f, 18.0f, 439.0f, 578.0f).transformedBy (device);
        auto interior = juce::Rectangle<int>::leftTopRightBottom (
            (int) std::ceil (covered.getX()), (int) std::ceil (covered.getY()), (int) std::floor (covered.getRight()),
            (int) std::floor (covered.getBottom()));

        if (! isOpaque (base, interior))
            interior = {};

        juce::RectangleList<int> rim (pixels);
        rim.subtract (interior);

        foiled.clear();

        if (! interior.isEmpty())
            foiled.push_back ({ interior, base.getClippedImage (interior).convertedToFormat (juce::Image::RGB) });

        for (const auto& area : rim)
            foiled.push_back ({ area, base.getClippedImage (area).createCopy() });

        gloss = pixelImage (pixels);
        foiledFor = {};
        glossFor = {};
    }

    //==============================================================================
    void CardLayerCache::drawUnderlay (juce::Graphics& g, const CardSurface& surface)
    {
        if (! foiledFor.matches (surface.focus(), surface.hover))
            rebuildFoil (surface);

        for (const auto& tile : foiled)
            drawInPixels (g, tile.image, tile.area.getPosition(), tile.area);
    }

    void CardLayerCache::rebuildFoil (const CardSurface& surface)
    {
        // Only the foil's pixels change with the focus; the rest of each tile stays as
        // it was copied from the base.
        const juce::Image::BitmapData from (base, juce::Image::BitmapData::readOnly);
        std::vector<std::unique_ptr<juce::Image::BitmapData>> to;

        for (auto& tile : foiled)
            to.push_back (std::make_unique<juce::Image::BitmapData> (tile.image, juce::Image::BitmapData::readWrite));

        LinearSampler foil (surface.foilGradient (CardSurface::panelArea()), device);
        const auto hidden = backdropInterior;
        int row = -1;

        const auto layRun = [&] (int x0, int x1, int level)
        {
            for (size_t i = 0; i < foiled.size(); ++i)
            {
                const auto& area = foiled[i].area;
                const auto a = juce::jmax (x0, area.getX()), b = juce::jmin (x1, area.getRight());

                if (a >= b || row < area.getY() || row >= area.getBottom())
                    continue;

                const auto* under = reinterpret_cast<const juce::PixelARGB*> (from.getPixelPointer (a, row));
                auto* out = to[i]->getPixelPointer (a - area.getX(), row - area.getY());

                if (to[i]->pixelFormat == juce::Image::RGB)
                    foil.layRun (under, reinterpret_cast<juce::PixelRGB*> (out), a, b, level);
                else
                    foil.layRun (under, reinterpret_cast<juce::PixelARGB*> (out), a, b, level);
            }
        };

        for (const auto& run : foilCover)
        {
            if (run.y != row)
            {
                row = run.y;
                foil.setRow (row);
            }

            const auto right = run.x + run.width;

            // Under the backdrop's interior the foil never shows.
            if (row >= hidden.getY() && row < hidden.getBottom())
            {
                layRun (run.x, juce::jmin (right, hidden.getX()), run.level);
                layRun (juce::jmax (run.x, hidden.getRight()), right, run.level);
            }
            else
            {
                layRun (run.x, right, run.level);
            }
        }

        foiledFor = { surface.focus(), surface.hover, true };
    }

    void CardLayerCache::skipBackdropInterior (juce::Graphics& g) const
    {
        toPixels (g);
        g.excludeClipRegion (backdropInterior);
        fromPixels (g);
    }

    //==============================================================================
    void CardLayerCache::drawGloss (juce::Graphics& g, const CardSurface& surface)
    {
        if (! glossFor.matches (surface.focus(), surface.hover))
            rebuildGloss (surface);

        if (! glossBounds.isEmpty())
            drawInPixels (g, gloss, {}, glossBounds);
    }

    void CardLayerCache::rebuildGloss (const CardSurface& surface)
    {
        RadialSampler glow (surface.glossGradient(), device, pixels.getWidth());
        jassert (glow.isAxisAligned());

        // Every rebuild writes the same runs whole, and nothing ever writes outside them,
        // so the rest stays clear as the image was made.
        const juce::Image::BitmapData to (gloss, juce::Image::BitmapData::writeOnly);
        juce::PixelARGB* line = nullptr;
        int row = -1;

        for (const auto& run : glossCover)
        {
            if (run.y != row)
            {
                row = run.y;
                glow.setRow (row);
                line = reinterpret_cast<juce::PixelARGB*> (to.getLinePointer (row));
            }

            glow.fillRun (line, run.x, run.x + run.width, run.level);
        }

        const auto reach = (float) juce::jmin (glow.reach(), 1.0e6);
        const auto f = surface.focus();
        glossBounds = juce::Rectangle<float> (f.x - reach, f.y - reach, 2.0f * reach, 2.0f * reach)
                          .transformedBy (device)
                          .getSmallestIntegerContainer()
                          .expanded (2)
                          .getIntersection (pixels);
        glossFor = { surface.focus(), surface.hover, true };
    }

    //==============================================================================
    // The way into device pixels and back multiplies out to the very transform the card
    // was drawn with; prepare() refuses scales for which it would not.
    void CardLayerCache::toPixels (juce::Graphics& g) const
    {
        g.addTransform (juce::AffineTransform::scale (1.0f / scale));
    }

    void CardLayerCache::fromPixels (juce::Graphics& g) const { g.addTransform (juce::AffineTransform::scale (scale)); }

    void CardLayerCache::drawInPixels (juce::Graphics& g, const juce::Image& image, juce::Point<int> origin,
                                       juce::Rectangle<int> area) const
    {
        if (area.isEmpty())
            return;

        juce::Graphics::ScopedSaveState saved (g);
        toPixels (g);
        g.reduceClipRegion (area);

        // An image is drawn at the opacity of the current colour.
        g.setColour (juce::Colours::black);
        g.drawImageAt (image, origin.x, origin.y);
    }

} // namespace cardui
