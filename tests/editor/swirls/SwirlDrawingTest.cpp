/*
 * Checks SpirrowArt's swirl drawing by running drawWave against RecordingContext, a graphics
 * context that paints nothing and logs each fill and path clip with its device-space bounds and
 * current colour. The logged calls are then compared with layer order, colours and bounds worked
 * out from the shape definitions and from SwirlGeometry. The fixture fixes one swirl and one
 * clock. record() returns the call log for that swirl with or without spray, and render() paints
 * it into a 388 by 238 image through controltest::renderInto. Pixel tests compare renders at equal
 * and at different clocks, and compare drawWave with drawSwirlAsWritten row by row across swirls,
 * clips, clocks and scales.
 */
#include "editor/display/swirls/SwirlDrawing.h"
#include "card/Rendering.h"
#include "editor/display/swirls/SwirlGeometry.h"
#include "engine/PluginProcessor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <limits>
#include <vector>

using editorui::SpirrowArt;
using editorui::SwirlGeometry;

namespace
{
    //==============================================================================
    /** One thing a context was asked to do: fill a path (strokes and ellipses arrive as
        fills too) or clip to one, with the device-space bounds and the colour then set. */
    struct Call
    {
        // Separating painting from clipping lets tests find the path clip that splits each claw
        // and drop into the fills drawn before and after it.
        enum class Kind
        {
            fill,
            clip
        };

        Kind kind;
        // Bounds of the path after the call's transform, so a shape is logged where it lands on
        // the device, not in its own coordinates.
        juce::Rectangle<float> bounds;
        juce::Colour colour;

        bool operator== (const Call& other) const
        {
            // Exact equality of floats and colours, used when the sprayed recording must repeat
            // the plain one call for call.
            return kind == other.kind && bounds == other.bounds && colour == other.colour;
        }
    };

    /** A context that draws nothing and logs every fill and path clip in order. */
    class RecordingContext final : public juce::LowLevelGraphicsContext
    {
    public:
        // Kept in the order Graphics issued them; tests pick layers out by their index in this
        // vector.
        std::vector<Call> calls;

        bool isVectorDevice() const override { return false; }
        void setOrigin (juce::Point<int>) override {}
        void addTransform (const juce::AffineTransform&) override {}
        float getPhysicalPixelScaleFactor() override { return 1.0f; }
        // Rectangle clips succeed without being logged, so only path clips ever appear in calls.
        bool clipToRectangle (const juce::Rectangle<int>&) override { return true; }
        bool clipToRectangleList (const juce::RectangleList<int>&) override { return true; }
        void excludeClipRectangle (const juce::Rectangle<int>&) override {}
        void clipToPath (const juce::Path& p, const juce::AffineTransform& t) override { log (Call::Kind::clip, p, t); }
        void clipToImageAlpha (const juce::Image&, const juce::AffineTransform&) override {}
        bool clipRegionIntersects (const juce::Rectangle<int>&) override { return true; }
        // A wide fixed clip that is never reported empty, so no shape is treated as lying outside
        // the clip.
        juce::Rectangle<int> getClipBounds() const override { return { -10000, -10000, 20000, 20000 }; }
        bool isClipEmpty() const override { return false; }
        // Only the fill colour is saved, so restoreState brings back the colour set before the
        // matching saveState, as nested Graphics state expects.
        void saveState() override { saved.push_back (colour); }
        void restoreState() override
        {
            colour = saved.back();
            saved.pop_back();
        }
        void beginTransparencyLayer (float) override {}
        void endTransparencyLayer() override {}
        // Only the flat colour of the fill is kept, so a gradient or image fill would be logged as
        // that colour alone.
        void setFill (const juce::FillType& f) override { colour = f.colour; }
        void setOpacity (float) override {}
        void setInterpolationQuality (juce::Graphics::ResamplingQuality) override {}
        // Integer rectangles go through the float overload so they are logged as path fills like
        // every other shape.
        void fillRect (const juce::Rectangle<int>& r, bool) override { fillRect (r.toFloat()); }
        void fillRect (const juce::Rectangle<float>& r) override
        {
            juce::Path p;
            p.addRectangle (r);
            log (Call::Kind::fill, p, {});
        }
        // Rectangle lists, images, lines and glyphs are dropped, so the log holds only path fills,
        // rectangle fills and path clips.
        void fillRectList (const juce::RectangleList<float>&) override {}
        void fillPath (const juce::Path& p, const juce::AffineTransform& t) override { log (Call::Kind::fill, p, t); }
        void drawImage (const juce::Image&, const juce::AffineTransform&) override {}
        void drawLine (const juce::Line<float>&) override {}
        // The font is stored only so getFont can hand back a reference.
        void setFont (const juce::Font& f) override { font = f; }
        const juce::Font& getFont() override { return font; }
        void drawGlyph (int, const juce::AffineTransform&) override {}

    private:
        void log (Call::Kind kind, const juce::Path& p, const juce::AffineTransform& t)
        {
            // Each logged call records the colour from the latest setFill together with the
            // transformed bounds of the path.
            calls.push_back ({ kind, p.getBoundsTransformed (t), colour });
        }

        juce::Colour colour;
        std::vector<juce::Colour> saved;
        juce::Font font;
    };

    // Five distinct colours, so every layer checked below can be told apart by the colour it was
    // filled with.
    const SpirrowArt::Palette blue{ juce::Colour (0xFFB9E4F8), juce::Colour (0xFF7DC3EC), juce::Colour (0xFF3D8CCD),
                                    juce::Colour (0xFFF6FCFF), juce::Colour (0xFF17406A) };

    /** The fills of everything before the claws: shadow, body, two bands, four caps, six
        streaks, five flow lines and the outline. */
    constexpr size_t layersBeforeClaws = 20;

    //==============================================================================
    class SwirlDrawing : public ::testing::Test
    {
    protected:
        // The hard-coded bounds in FilledShapesSitWhereTheirDefinitionsPutThem depend on exactly
        // these values and clock 3.25, so changing any of them moves those expected rectangles.
        SwirlDrawing()
        {
            swirl.centre = { 137.0f, 121.0f };
            swirl.radius = 67.6f;
            swirl.turns = 0.95f;
            swirl.thickness = 0.56f;
            swirl.seed = 5;
            swirl.spin = 0.4f;
            art.clock = 3.25f;
        }

        // The context lives only for this call; its log is returned by value after drawWave
        // finishes.
        std::vector<Call> record (bool spray) const
        {
            RecordingContext context;
            juce::Graphics g (context);
            art.drawWave (g, swirl, blue, spray);
            return context.calls;
        }

        // Always draws with spray on, so the pixel tests include the drops.
        juce::Image render() const
        {
            return controltest::renderInto (388, 238,
                                            [this] (juce::Graphics& g) { art.drawWave (g, swirl, blue, true); });
        }

        // Declared before art because members are initialised in declaration order, and art is
        // built from processor.
        TarvenceAudioProcessor processor;
        SpirrowArt art{ processor };
        SpirrowArt::Swirl swirl;
    };

    // Loops over a's size only; both images come from render() and so share one size.
    bool sameImage (const juce::Image& a, const juce::Image& b)
    {
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;

        return true;
    }
} // namespace

//==============================================================================
TEST_F (SwirlDrawing, CrestIsNeverNegativeAndFlatBeyondTheLastBump)
{
    // Seeds include both int32 extremes and a negative value, and clocks run from zero to a large
    // value, so key handling and phase wrapping are covered.
    for (const auto seed :
         { 0, 5, 11, -7, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max() })
    {
        for (const auto clock : { 0.0f, 0.37f, 5.2f, 123.4f })
        {
            swirl.seed = seed;
            art.clock = clock;
            auto highest = 0.0f;

            // u runs from -0.1 to 1.1 in steps of 0.001, so the crest is also sampled outside the
            // spiral's own range.
            for (int step = -100; step <= 1100; ++step)
            {
                const auto u = (float) step / 1000.0f;
                const auto h = art.crest (swirl, u);
                highest = juce::jmax (highest, h);

                ASSERT_GE (h, 0.0f) << seed << " " << clock << " " << u;

                // From u = 0.934 on, every sample must be exactly zero, not merely small.
                if (u >= 0.934f)
                {
                    ASSERT_EQ (h, 0.0f) << seed << " " << clock << " " << u;
                }
            }

            // The crest must also rise somewhere: with radius 67.6 the floor is 0.02 × 0.76 × 67.6
            // ≈ 1.03 px, so a crest that is flat everywhere fails.
            EXPECT_GT (highest, 0.02f * 0.76f * swirl.radius) << seed << " " << clock;
        }
    }
}

TEST_F (SwirlDrawing, CrestFollowsTheClock)
{
    // Bump 3's centre at clock 0 is a point where the crest has to change as the clock moves.
    const auto u = SwirlGeometry (swirl, 0.0f).bumps[3].centre;
    art.clock = 0.0f;
    const auto early = art.crest (swirl, u);
    art.clock = 0.5f;
    EXPECT_NE (art.crest (swirl, u), early);
    // art's crest must equal that of a SwirlGeometry built for the same clock.
    EXPECT_EQ (art.crest (swirl, u), SwirlGeometry (swirl, 0.5f).crest (u));
}

TEST_F (SwirlDrawing, LayersComeInOrderWithTheirColours)
{
    // Spray off, so the log holds only the body layers and the claws.
    const auto calls = record (false);
    ASSERT_GT (calls.size(), layersBeforeClaws);

    // Expected order is shadow, body, mid band, deep band, 4 caps, 6 streaks, 5 flow lines and the
    // outline: 4 + 4 + 6 + 5 + 1 = 20 fills.
    std::vector<juce::Colour> expected{ blue.deep.withAlpha (0.16f), blue.light, blue.mid, blue.deep };
    expected.insert (expected.end(), 4, blue.foam.withAlpha (0.85f));
    expected.insert (expected.end(), 6, blue.foam);
    expected.insert (expected.end(), 5, blue.ink.withAlpha (0.55f));
    expected.push_back (blue.ink);
    ASSERT_EQ (expected.size(), layersBeforeClaws);

    for (size_t i = 0; i < layersBeforeClaws; ++i)
    {
        EXPECT_EQ (calls[i].kind, Call::Kind::fill) << i;
        EXPECT_EQ (calls[i].colour, expected[i]) << i;
    }

    // The shadow is the body moved down and right; the outline is the body's own edge.
    const auto body = calls[1].bounds;
    // The shadow is offset by exactly 3 px right and 5 px down, compared with no tolerance.
    EXPECT_EQ (calls[0].bounds, body.translated (3.0f, 5.0f));
    // A stroke reaches half its width beyond the edge on each side, so the outline's bounds exceed
    // the body's by one full line width in each direction.
    const auto outlineWidth = editorui::swirlLineWidth (swirl.radius);
    EXPECT_NEAR (calls[19].bounds.getWidth(), body.getWidth() + outlineWidth, 0.05f);
    EXPECT_NEAR (calls[19].bounds.getHeight(), body.getHeight() + outlineWidth, 0.05f);
    // Both bands must sit inside the body, with half a pixel of slack.
    EXPECT_TRUE (body.expanded (0.5f).contains (calls[2].bounds));
    EXPECT_TRUE (body.expanded (0.5f).contains (calls[3].bounds));
}

// Outer bounds of the filled shapes (path points, curve control points included) for the
// fixture's swirl at its clock, worked out separately in double precision from the shapes'
// definitions. Any wrong salt, level, range or placement moves at least one of them.
TEST_F (SwirlDrawing, FilledShapesSitWhereTheirDefinitionsPutThem)
{
    struct Case
    {
        size_t call;
        juce::Rectangle<float> bounds;
    };

    // Indices follow the layout: 20 body layers, then 4 calls per present claw (claws 0, 3, 4 and
    // 6 start at 20, 24, 28 and 32), so drops start at 36 with 5 calls each. The glint is the
    // fourth call of its drop: drop 9 starts at 36 + 5 × 9 = 81 and its glint is at 84.
    const Case cases[] = {
        { 1, { 54.3398f, 48.8176f, 146.6251f, 159.0413f } }, // body
        { 2, { 85.9308f, 77.2811f, 113.3330f, 100.0774f } }, // mid band
        { 3, { 94.4695f, 84.6444f, 104.7942f, 88.1285f } }, // deep band
        { 4, { 149.1861f, 194.3111f, 15.5287f, 6.0158f } }, // cap 0
        { 5, { 69.9828f, 168.5043f, 13.8385f, 14.4636f } }, // cap 2
        { 6, { 60.1031f, 96.4467f, 5.7285f, 15.7307f } }, // cap 4
        { 7, { 136.6084f, 52.9921f, 13.6400f, 4.5692f } }, // cap 6
        { 8, { 144.1235f, 181.7394f, 20.6995f, 5.5742f } }, // streak 0
        { 9, { 89.4334f, 163.4729f, 17.3633f, 15.2653f } }, // streak 1
        { 10, { 71.0798f, 121.1460f, 6.1789f, 26.5319f } }, // streak 2
        { 11, { 82.0016f, 74.9194f, 19.9432f, 21.0157f } }, // streak 3
        { 12, { 122.3115f, 65.9938f, 26.2712f, 5.0665f } }, // streak 4
        { 13, { 161.8265f, 77.7413f, 13.3505f, 15.7377f } }, // streak 5
        { 20, { 132.4635f, 195.2336f, 27.1715f, 38.9550f } }, // claw 0
        { 24, { 33.1715f, 101.4508f, 29.9323f, 31.6169f } }, // claw 3
        { 28, { 45.9980f, 74.0563f, 21.2680f, 33.4662f } }, // claw 4
        { 32, { 139.3605f, 40.0506f, 34.1496f, 19.2749f } }, // claw 6
        { 36, { 102.8567f, 230.0838f, 6.0738f, 4.2277f } }, // drop 0
        { 39, { 104.0262f, 231.4348f, 0.8536f, 0.8536f } }, // glint 0
        { 81, { 62.1266f, 197.9855f, 7.4129f, 4.3588f } }, // drop 9
        { 84, { 63.3103f, 198.9648f, 1.0225f, 1.0225f } }, // glint 9
        { 106, { 182.8615f, 36.5404f, 6.1598f, 3.9195f } }, // drop 14
        { 109, { 186.4146f, 37.4549f, 0.8461f, 0.8461f } }, // glint 14
    };

    // Spray on, so the drop and glint indices exist.
    const auto calls = record (true);

    for (const auto& c : cases)
    {
        // Stops before indexing past the end of a log that is shorter than expected.
        ASSERT_LT (c.call, calls.size());
        const auto& got = calls[c.call].bounds;
        // Each edge must match to within 0.01 px, tight enough that a wrongly placed shape fails.
        EXPECT_NEAR (got.getX(), c.bounds.getX(), 0.01f) << "call " << c.call;
        EXPECT_NEAR (got.getY(), c.bounds.getY(), 0.01f) << "call " << c.call;
        EXPECT_NEAR (got.getWidth(), c.bounds.getWidth(), 0.01f) << "call " << c.call;
        EXPECT_NEAR (got.getHeight(), c.bounds.getHeight(), 0.01f) << "call " << c.call;
    }
}

TEST_F (SwirlDrawing, OnlyClawsThatArePresentAreDrawnEachOnItsOwnBump)
{
    // Built at art's clock, so the claw geometry is the one drawWave uses.
    const SwirlGeometry geo (swirl, art.clock);
    std::vector<int> present;

    // Repeats the presence rule: claw i, one candidate for each of the indices 0 to 7, counts as
    // present when its hash with this salt is at least 0.35.
    for (int i = 0; i < 8; ++i)
        if (editorui::hashOf (geo.base, (std::uint32_t) i, 0xED7BB8C8u) >= 0.35f)
            present.push_back (i);

    ASSERT_GT (present.size(), 0u);
    ASSERT_LT (present.size(), 8u); // the seed leaves some out, which is the point

    const auto calls = record (false);
    // Each present claw adds exactly four calls: outline fill, clip, mid fill and ink fill.
    ASSERT_EQ (calls.size(), layersBeforeClaws + 4 * present.size());

    for (size_t n = 0; n < present.size(); ++n)
    {
        const auto i = present[n];
        const auto claw = geo.claw (i);
        // Groups follow in the order of present, directly after the body layers.
        const auto* group = &calls[layersBeforeClaws + 4 * n];

        EXPECT_EQ (group[0].colour, blue.light);
        EXPECT_EQ (group[1].kind, Call::Kind::clip);
        EXPECT_EQ (group[2].colour, blue.mid);
        EXPECT_EQ (group[3].colour, blue.ink);

        const auto outline = group[0].bounds;
        // Length runs from 0.28 to 0.54 radii: with radius 67.6 that is about 18.9 to 36.5 px.
        const auto expectedLength =
            (0.28f + 0.26f * editorui::hashOf (geo.base, (std::uint32_t) i, 0x99D203CDu)) * swirl.radius;
        // The claw must grow from its own bump's root, to within 1 px of the outline.
        EXPECT_TRUE (outline.expanded (1.0f).contains (claw.root)) << i;
        // These bounds are loose because the claw curves, so only its overall span, not its exact
        // extent, follows from its length.
        EXPECT_GE (outline.getWidth() + outline.getHeight(), 0.8f * expectedLength) << i;
        EXPECT_LE (juce::jmax (outline.getWidth(), outline.getHeight()), 2.5f * (expectedLength + claw.thickness)) << i;
    }
}

TEST_F (SwirlDrawing, SprayOnlyAddsSixteenDropsAfterEverythingElse)
{
    const auto plain = record (false);
    const auto sprayed = record (true);
    // 16 drops of 5 calls each add exactly 80 calls.
    ASSERT_EQ (sprayed.size(), plain.size() + 16 * 5);

    // Spray must leave every earlier call untouched and only append its drops after them.
    for (size_t i = 0; i < plain.size(); ++i)
        ASSERT_EQ (sprayed[i], plain[i]) << "call " << i;

    const SwirlGeometry geo (swirl, art.clock);

    for (int j = 0; j < 16; ++j)
    {
        const auto drop = geo.drop (j);
        // Drop j's five calls start at plain.size() + 5j.
        const auto* calls = &sprayed[plain.size() + 5 * (size_t) j];
        const auto a = drop.alpha;

        // Every layer of a drop, the glint included, carries the drop's alpha.
        EXPECT_EQ (calls[0].colour, blue.light.withAlpha (a)) << j;
        EXPECT_EQ (calls[1].kind, Call::Kind::clip) << j;
        EXPECT_EQ (calls[2].colour, blue.mid.withAlpha (a)) << j;
        EXPECT_EQ (calls[3].colour, juce::Colours::white.withAlpha (a)) << j;
        EXPECT_EQ (calls[4].colour, blue.ink.withAlpha (a)) << j;
        EXPECT_TRUE (calls[0].bounds.contains (drop.centre)) << j;

        // The glint is an upright ellipse half the drop's size, up and left of its head.
        const auto z = drop.size;
        // For a drop of size z = 2 the glint starts 0.9 px left of and 1.1 px above the centre and
        // is 1 px wide.
        EXPECT_NEAR (calls[3].bounds.getX(), drop.centre.x - 0.45f * z, 1.0e-3f) << j;
        EXPECT_NEAR (calls[3].bounds.getY(), drop.centre.y - 0.55f * z, 1.0e-3f) << j;
        EXPECT_NEAR (calls[3].bounds.getWidth(), 0.5f * z, 1.0e-3f) << j;
    }
}

TEST_F (SwirlDrawing, SameClockDrawsTheSamePictureAndTimeMovesIt)
{
    const auto first = render();
    // More than 5000 inked pixels, so the equality check below cannot pass on a blank image.
    EXPECT_GT (controltest::countInkedPixels (first, first.getBounds()), 5000);
    EXPECT_TRUE (sameImage (first, render()));

    // A single 60 fps frame step must change the picture.
    art.clock += 1.0f / 60.0f;
    EXPECT_FALSE (sameImage (first, render()));
}

// drawWave costs its shapes only the rows they cover; where a clip cuts through the swirl, at a
// fractional scale, for a stretched, a tiny or a tightly pinched swirl, the pixels must still be
// those of the shapes drawn as written.
TEST_F (SwirlDrawing, DrawsThePixelsOfItsShapesAsWrittenWhateverTheClip)
{
    // Stretched 3.2 times across and by 1 / 1.484 ≈ 0.674 vertically, with a negative seed.
    auto stretched = swirl;
    stretched.stretchX = 3.2f;
    stretched.stretchY = 1.0f / (1.0f + 0.22f * 2.2f);
    stretched.seed = -7;

    // Radius 9 at (380, 6), so the swirl runs off the right and top edges of the 388 by 238 image.
    auto tiny = swirl;
    tiny.radius = 9.0f;
    tiny.centre = { 380.0f, 6.0f };

    // Full pinch with more turns and a thinner band, spinning backwards.
    auto pinched = swirl;
    pinched.pinch = 1.0f;
    pinched.turns = 1.55f;
    pinched.thickness = 0.4f;
    pinched.spin = -5.1f;

    const SpirrowArt::Swirl swirls[]{ swirl, stretched, tiny, pinched };
    // The whole image, a window through the middle, and a strip wider than the image that crosses
    // it.
    const juce::Rectangle<int> clips[]{ { 0, 0, 388, 238 }, { 61, 93, 150, 71 }, { -20, 150, 500, 40 } };
    // The negative clock covers drops before their first cycle.
    const float clocks[]{ -0.8f, 3.25f };
    // Scale 1.25 puts shape edges on fractional pixels.
    const float scales[]{ 1.0f, 1.25f, 2.0f };

    // The image is sized to the scale, and the clip is applied after the transform, so the clip
    // rectangles are in the unscaled coordinates of the swirls.
    const auto render = [] (float scale, juce::Rectangle<int> clip, const std::function<void (juce::Graphics&)>& draw)
    {
        return controltest::renderInto (juce::roundToInt (388.0f * scale), juce::roundToInt (238.0f * scale),
                                        [&] (juce::Graphics& g)
                                        {
                                            g.addTransform (juce::AffineTransform::scale (scale));
                                            g.reduceClipRegion (clip);
                                            draw (g);
                                        });
    };

    for (size_t i = 0; i < std::size (swirls); ++i)
        for (const auto clip : clips)
            for (const auto clock : clocks)
                for (const auto scale : scales)
                {
                    // Names the swirl, clip, clock and scale in any failure message.
                    SCOPED_TRACE (juce::String ((int) i) + ", clip " + clip.toString() + ", clock "
                                  + juce::String (clock) + ", scale " + juce::String (scale));
                    // drawWave reads art.clock, and drawSwirlAsWritten receives the same clock
                    // explicitly.
                    art.clock = clock;

                    const auto fast =
                        render (scale, clip, [&] (juce::Graphics& g) { art.drawWave (g, swirls[i], blue, true); });
                    const auto asWritten = render (scale, clip,
                                                   [&] (juce::Graphics& g)
                                                   { editorui::drawSwirlAsWritten (g, swirls[i], blue, true, clock); });

                    // Raw rows are compared byte for byte, so any difference, however small,
                    // counts.
                    const juce::Image::BitmapData a (fast, juce::Image::BitmapData::readOnly);
                    const juce::Image::BitmapData b (asWritten, juce::Image::BitmapData::readOnly);
                    auto differing = 0;

                    // Counts the rows whose bytes differ; the pictures must be identical, with no
                    // tolerance.
                    for (int y = 0; y < fast.getHeight(); ++y)
                        differing +=
                            std::memcmp (a.getLinePointer (y), b.getLinePointer (y), (size_t) (4 * fast.getWidth()))
                                    != 0
                                ? 1
                                : 0;

                    EXPECT_EQ (differing, 0) << "rows differ";
                }
}
