/*
 * Checks that a DetachedLayer gives the same pixels as the context's own beginTransparencyLayer
 * and endTransparencyLayer. The layer is built on a Graphics context with a clip, an opacity, a
 * slice count, a hint range and a LayerImagePool, drawn slice by slice through drawSlice on
 * separate threads, then blended in by composite. Each image comes from render, where only the
 * layer part differs, and samePixels compares the two byte for byte. Two further tests check that
 * composite refuses a context whose clip has changed, and that a context on a subclass of the
 * software renderer is not detached.
 */
#include "editor/display/parallel/DetachedLayer.h"
#include "editor/display/parallel/LayerImagePool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <thread>
#include <vector>

using editorui::DetachedLayer;
using editorui::LayerImagePool;

namespace
{
    /** Shapes that cross the layer's left edge, every slice boundary and each other, in
        translucent colours, with a stroke and a fill through a clip path. */
    void drawShapes (juce::Graphics& g)
    {
        g.setColour (juce::Colour (0xA03D8CCD));
        g.fillEllipse (-20.0f, 10.0f, 90.0f, 70.0f);

        juce::Path wave;
        wave.startNewSubPath (-5.0f, 60.0f);
        wave.cubicTo (40.0f, -10.0f, 80.0f, 130.0f, 150.0f, 20.0f);
        g.setColour (juce::Colour (0xFF17406A));
        g.strokePath (wave, juce::PathStrokeType (3.3f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

        juce::Path star;
        star.addStar ({ 90.0f, 55.0f }, 7, 12.0f, 40.0f, 0.3f);
        // The saved state is restored when drawShapes returns, so the star clip ends before the
        // caller's endTransparencyLayer or composite and never trims the background.
        juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (star);
        g.setColour (juce::Colour (0x80F6FCFF));
        g.fillRect (juce::Rectangle<float> (50.0f, 20.0f, 80.0f, 70.0f));
    }

    /** Something already on the target, for the layer to blend over. */
    void drawBackground (juce::Graphics& g)
    {
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xFFE8DCC0), 0.0f, 0.0f, juce::Colour (0xFF5AA8DC),
                                                 160.0f, 120.0f, false));
        g.fillAll();
    }

    // One case: the target's pixel format, a step run on the fresh context before any drawing, and
    // the clip given to both the reference layer and DetachedLayer.
    struct Setup
    {
        const char* name;
        juce::Image::PixelFormat format;
        std::function<void (juce::Graphics&)> prepare;
        juce::Rectangle<int> clip;
    };

    // Covers the whole 330 by 260 target under every transform used here, so as a clip it reduces
    // nothing.
    const juce::Rectangle<int> wide (-1000, -1000, 2000, 2000);

    // The last case's clip lies wholly outside the 330 by 260 target, yet the layer must still
    // report itself detached and composite must still succeed.
    const Setup setups[]{
        { "plain", juce::Image::ARGB, [] (juce::Graphics&) {}, wide },
        { "twice the scale", juce::Image::ARGB, [] (juce::Graphics& g) { g.addTransform (juce::AffineTransform::scale (2.0f)); },
          wide },
        { "scaled by 1.5 from between pixels, opaque target", juce::Image::RGB,
          [] (juce::Graphics& g) { g.addTransform (juce::AffineTransform::scale (1.5f).translated (7.3f, 2.6f)); }, wide },
        { "moved origin, a clip with a hole, fitted on the right",
          juce::Image::ARGB,
          [] (juce::Graphics& g)
          {
              // After these three calls the clip is 140 by 100 from the moved origin with a 25 by
              // 12 hole; the case's own clip then cuts its right edge at 120 and its bottom at 85.
              g.setOrigin (13, 9);
              g.reduceClipRegion (0, 0, 140, 100);
              g.excludeClipRegion ({ 30, 40, 25, 12 });
          },
          juce::Rectangle<int>::leftTopRightBottom (-1000, -1000, 120, 85) },
        { "nothing left to draw in", juce::Image::ARGB, [] (juce::Graphics&) {}, { 400, 400, 10, 10 } },
    };

    juce::Image render (const Setup& setup, const std::function<void (juce::Graphics&)>& layerPart)
    {
        juce::Image image (setup.format, 330, 260, true);
        juce::Graphics g (image);
        setup.prepare (g);
        drawBackground (g);
        layerPart (g);
        return image;
    }

    bool samePixels (const juce::Image& a, const juce::Image& b)
    {
        const juce::Image::BitmapData da (a, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData db (b, juce::Image::BitmapData::readOnly);

        // Each row compares width times pixelStride bytes, leaving out any padding past the row's
        // end; both images come from render with one setup, so size and format agree.
        for (int y = 0; y < a.getHeight(); ++y)
            if (std::memcmp (da.getLinePointer (y), db.getLinePointer (y), (size_t) (a.getWidth() * da.pixelStride)) != 0)
                return false;

        return true;
    }
} // namespace

// Drawn in slices on threads of their own and blended, the layer must give what the
// renderer's own transparency layer gives, bit for bit, whatever the context's transform and
// clip, the opacity, the number of slices and the slices' hint.
TEST (DetachedLayer, GivesThePixelsOfTheRenderersOwnLayer)
{
    // One pool for every case: kept images come back with the last case's drawing in them.
    LayerImagePool pool;

    for (const auto& setup : setups)
    {
        for (const auto opacity : { 1.0f, 0.55f, 0.3f, 0.0f })
        {
            // Built once per setup and opacity and reused for every slice count and hint, since
            // neither enters the reference path.
            const auto expected = render (setup,
                                          [&] (juce::Graphics& g)
                                          {
                                              juce::Graphics::ScopedSaveState saved (g);
                                              g.reduceClipRegion (setup.clip);
                                              g.beginTransparencyLayer (opacity);
                                              drawShapes (g);
                                              g.endTransparencyLayer();
                                          });

            for (const auto numSlices : { 1, 2, 3, 5 })
            {
                // A hint inside the drawing, one only a unit wide and one far beyond any
                // coordinate used; the pixels must not depend on which is given.
                for (const auto hint : { juce::Range<float> (0.0f, 100.0f), juce::Range<float> (40.0f, 41.0f),
                                         juce::Range<float> (-1.0e9f, 1.0e9f) })
                {
                    SCOPED_TRACE (testing::Message() << setup.name << ", opacity " << opacity << ", " << numSlices
                                                     << " slice(s), hint " << hint.getStart() << " to "
                                                     << hint.getEnd());

                    const auto actual = render (setup,
                                                [&] (juce::Graphics& g)
                                                {
                                                    // Made after prepare and the background, the same
                                                    // point at which the reference path begins its
                                                    // transparency layer.
                                                    DetachedLayer layer (g, setup.clip, opacity, numSlices, hint, pool);
                                                    ASSERT_TRUE (layer.isDetached());
                                                    ASSERT_EQ (layer.getNumSlices(), numSlices);

                                                    std::vector<std::thread> threads;

                                                    // Each thread takes the layer by reference and its
                                                    // slice index by value; the joins keep the layer
                                                    // alive until every drawSlice returns and make each
                                                    // slice's drawing visible before composite reads it.
                                                    for (int i = 0; i < numSlices; ++i)
                                                        threads.emplace_back ([&layer, i]
                                                                              { layer.drawSlice (i, drawShapes); });

                                                    for (auto& t : threads)
                                                        t.join();

                                                    EXPECT_TRUE (layer.composite (g));
                                                });

                    EXPECT_TRUE (samePixels (expected, actual));
                }
            }
        }
    }
}

TEST (DetachedLayer, IsNotBlendedIntoAContextWhoseClipHasChangedSince)
{
    LayerImagePool pool;
    juce::Image image (juce::Image::ARGB, 100, 100, true);
    juce::Graphics g (image);

    DetachedLayer layer (g, wide, 1.0f, 1, { 0.0f, 100.0f }, pool);
    layer.drawSlice (0, drawShapes);

    {
        juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (0, 0, 50, 50);
        // The clip is now narrower than when the layer was made, so composite must refuse and
        // leave the target alone.
        EXPECT_FALSE (layer.composite (g));
    }

    // (30, 40) lies inside both the ellipse from drawShapes and the 50 by 50 clip, so it would be
    // coloured had the refused composite drawn anything.
    EXPECT_TRUE (image.getPixelAt (30, 40).isTransparent());
    // With the original clip restored by the saved state, the same layer blends in.
    EXPECT_TRUE (layer.composite (g));
    EXPECT_FALSE (image.getPixelAt (30, 40).isTransparent());
}

// A context that watches the drawing calls must see them all, so nothing is detached from it.
TEST (DetachedLayer, LeavesARendererSubclassAlone)
{
    // Declares nothing but the inherited constructors, so it draws as its base does; no detaching
    // is still expected, so being a subclass is enough.
    struct Watching final : juce::LowLevelGraphicsSoftwareRenderer
    {
        using juce::LowLevelGraphicsSoftwareRenderer::LowLevelGraphicsSoftwareRenderer;
    };

    LayerImagePool pool;
    juce::Image image (juce::Image::ARGB, 100, 100, true);
    Watching renderer (image);
    juce::Graphics g (renderer);

    EXPECT_FALSE (DetachedLayer (g, wide, 1.0f, 2, { 0.0f, 100.0f }, pool).isDetached());
}
