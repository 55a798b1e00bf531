/*
 * Renders CardSurface to images and checks colours and ink at chosen pixels across the card's
 * painted layers. testCard gives a theme with easy-to-spot colours, such as a half-transparent
 * magenta rule over a flat grey panel, so that small helpers can classify pixels by colour or
 * brightness. Most tests go through render from the support header. The foil tests call paintFoil
 * alone on a transparent image, so only the foil's alpha is measured. Hover and mouse are written
 * directly on the surface between renders to move the gloss and foil focus.
 */
#include "card/SurfaceTestSupport.h"

#include "card/surface/CardSurface.h"
#include "card/Drawing.h"

#include <gtest/gtest.h>

using namespace surfacetest;
using cardui::CardSurface;

namespace
{
    // Magenta at half alpha: over the E0 grey panel it blends to about (239, 112, 239). isMagenta
    // accepts that, since red and blue each exceed green by far more than 60.
    const juce::Colour rule { 0x80FF00FF };
    const juce::Colour pill { 0xFF20C020 };
    const juce::Colour pillLit { 0xFF2040E0 };
    const juce::Colour grey { 0xFFE0E0E0 };

    // Sets only the theme fields these tests probe. Unset fields such as edge, body and pictureTop
    // keep a plain cardui::Theme's values, which is why tests compare against a fresh Theme.
    cardui::CardSpec testCard()
    {
        cardui::CardSpec spec;
        auto& t = spec.theme;
        t.panelTop = grey;
        t.panelBottom = grey;
        t.ink = juce::Colour (0xFF101010);
        t.inkSoft = juce::Colour (0xFF303030);
        t.rule = rule;
        t.ribbonLeft = juce::Colour (0xFFFFFF00);
        t.ribbonRight = juce::Colour (0xFF00FFFF);
        t.ribbonInk = juce::Colours::black;
        t.pill = pill;
        t.pillInk = juce::Colours::white;
        t.pillLit = pillLit;
        t.pillLitInk = juce::Colours::white;
        spec.title = "Test";
        return spec;
    }

    bool isMagenta (juce::Colour c)
    {
        // The grey panel, with equal channels, and the green and blue pills all fail this test, so
        // only rule ink counts.
        return c.getRed() - c.getGreen() > 60 && c.getBlue() - c.getGreen() > 60;
    }

    float brightness (juce::Colour c)
    {
        // Mean of the three channels scaled to 0..1; alpha is ignored.
        return (float) (c.getRed() + c.getGreen() + c.getBlue()) / (3.0f * 255.0f);
    }

    int darkPixels (const juce::Image& image, juce::Rectangle<int> area)
    {
        // Counts pixels darker than a quarter brightness. With the test theme only ink, such as
        // text or outlines, gets that dark; the panel sits near 0.88.
        int count = 0;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                count += brightness (image.getPixelAt (x, y)) < 0.25f ? 1 : 0;

        return count;
    }

    /** The white the gloss lays over a point while it rests at its default focus. */
    juce::Colour withRestingGloss (juce::Colour under, juce::Point<float> p)
    {
        // The resting focus is 28% across and 18% down the card (0.28 × 440 = 123.2, 0.18 × 614 =
        // 110.52). The white fades linearly from alpha 0.07 there to zero at 230√2 ≈ 325 pixels
        // away. For (5.5, 307.5), about 229.5 away, alpha is 0.07 × (1 − 229.5/325.3) ≈ 0.021.
        const auto d = p.getDistanceFrom ({ 123.2f, 110.52f });
        const auto alpha = juce::jmax (0.0f, 0.07f * (1.0f - d / (230.0f * std::sqrt (2.0f))));
        return under.overlaidWith (juce::Colours::white.withAlpha (alpha));
    }

    struct SurfacePaint : public ::testing::Test
    {
        std::unique_ptr<CardSurface> make (cardui::CardSpec spec)
        {
            return std::make_unique<CardSurface> (processor, std::move (spec), feed);
        }

        static juce::Image foilOnly (const CardSurface& surface)
        {
            // Paints only the foil, over the inner card rectangle from 11 to 429 and 11 to 603,
            // into a transparent image, so each pixel's alpha is the foil's alone.
            juce::Image image (juce::Image::ARGB, 440, 614, true);
            juce::Graphics g (image);
            surface.paintFoil (g, { 11.0f, 11.0f, 418.0f, 592.0f });
            return image;
        }

        TarvenceAudioProcessor processor;
        cardui::VuFeed feed;
    };
}

//==============================================================================
TEST_F (SurfacePaint, EdgeAndBody)
{
    auto surface = make (testCard());
    const auto image = render (*surface);
    const cardui::Theme theme;

    // theme.edge is left at its default, so the pixels at the left and top borders are compared
    // with a fresh Theme's edge.
    EXPECT_TRUE (near (image.getPixelAt (0, 307), theme.edge, 2));
    EXPECT_TRUE (near (image.getPixelAt (220, 0), theme.edge, 2));

    // The body's gradient runs along the card's diagonal.
    const juce::Point<float> p { 5.5f, 307.5f };
    // t is p projected on the diagonal from (0, 0) to (440, 614), divided by the diagonal's
    // squared length: (5.5 × 440 + 307.5 × 614) / (440² + 614²) = 191225 / 570596 ≈ 0.335.
    const auto t = (p.x * 440.0f + p.y * 614.0f) / (440.0f * 440.0f + 614.0f * 614.0f);
    const juce::ColourGradient body (theme.body.brighter (0.25f), 0.0f, 0.0f, theme.body.darker (0.15f), 440.0f, 614.0f, false);
    // The gloss lies over the body, so the expected colour is the gradient colour with the resting
    // gloss laid on top.
    EXPECT_TRUE (near (image.getPixelAt (5, 307), withRestingGloss (body.getColourAtPosition (t), p), 3));

    // Outside the rounded corner nothing is drawn.
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);
}

TEST_F (SurfacePaint, PanelGradientRunsFromTopToBottom)
{
    auto spec = testCard();
    spec.theme.panelTop = juce::Colour (0xFFFF0000);
    spec.theme.panelBottom = juce::Colour (0xFF0000FF);
    auto surface = make (std::move (spec));
    const auto image = render (*surface);

    // Sampled near the panel's top and bottom at mid-width; the red-to-blue split only holds if
    // the gradient is vertical and spans the panel.
    const auto top = image.getPixelAt (220, 14);
    const auto bottom = image.getPixelAt (220, 600);

    EXPECT_GT (top.getRed(), 200);
    EXPECT_LT (top.getBlue(), 60);
    EXPECT_GT (bottom.getBlue(), 200);
    EXPECT_LT (bottom.getRed(), 60);

    // The panel's black outline sits on its edge.
    EXPECT_LT (brightness (image.getPixelAt (11, 300)), brightness (image.getPixelAt (14, 300)));
}

TEST_F (SurfacePaint, PictureFrameAroundThePicture)
{
    auto spec = testCard();
    spec.art = [] { return std::make_unique<FlatPicture> (juce::Colour (0xFF00FF00)); };
    auto surface = make (std::move (spec));
    const auto image = render (*surface);
    const cardui::Theme theme;

    // Backdrop at its top-left corner, under the gloss.
    EXPECT_TRUE (near (image.getPixelAt (22, 58), withRestingGloss (theme.pictureTop, { 22.5f, 58.5f }), 4));

    // The border is stroked inside (25.5, 61.5, 389, 239), so half of it lies under
    // the picture and the pixel row just outside the picture gets half its ink.
    const std::pair<juce::Point<int>, juce::Point<int>> borderAndBackdrop[] = {
        { { 25, 150 }, { 23, 150 } }, { { 414, 150 }, { 416, 150 } },
        { { 200, 61 }, { 200, 59 } }, { { 200, 300 }, { 200, 302 } } };

    // On each side the border pixel must be 60 to 85% as bright as the backdrop two pixels further
    // out: the half-covered stroke darkens the pixel but does not blacken it.
    for (const auto& [border, backdrop] : borderAndBackdrop)
    {
        const auto ratio = brightness (image.getPixelAt (border.x, border.y)) / brightness (image.getPixelAt (backdrop.x, backdrop.y));
        EXPECT_GT (ratio, 0.6f) << border.toString();
        EXPECT_LT (ratio, 0.85f) << border.toString();
    }

    // The picture itself fills its bounds.
    EXPECT_GT (image.getPixelAt (27, 63).getGreen(), 240);
    // The bottom-right inner pixel must still be pure green. It lies about 344 pixels from the
    // resting focus, past the gloss's reach, so no white is added there.
    EXPECT_GT (image.getPixelAt (412, 298).getGreen(), 240);
    EXPECT_LT (image.getPixelAt (412, 298).getRed(), 10);
}

TEST_F (SurfacePaint, RibbonShowsNumberAndText)
{
    // The ribbon's text line, from 56 to 384 across and 310 to 325 down.
    const juce::Rectangle<int> textBand { 56, 310, 328, 15 };

    int calls = 0;
    auto spec = testCard();
    spec.number = "NO. 1";
    // The ribbon text comes from a callback, and calls shows it is evaluated exactly once across
    // construction and one render.
    spec.ribbon = [&calls] { ++calls; return juce::String ("Evolves from something long enough"); };
    auto withText = make (std::move (spec));
    const auto image = render (*withText);
    EXPECT_EQ (calls, 1);

    auto numberOnly = testCard();
    numberOnly.number = "NO. 1";
    const auto numberImage = render (*make (std::move (numberOnly)));

    const auto emptyImage = render (*make (testCard()));

    // With neither number nor text the band has no dark ink. The number alone leaves some, and the
    // long text must add more than twice as much again.
    EXPECT_EQ (darkPixels (emptyImage, textBand), 0);
    EXPECT_GT (darkPixels (numberImage, textBand), 10);
    EXPECT_GT (darkPixels (image, textBand), 3 * darkPixels (numberImage, textBand));

    // The fill runs from the left colour (yellow) to the right one (cyan).
    const auto left = emptyImage.getPixelAt (60, 311);
    // Columns 60 and 383 lie just inside the band's ends and are sampled on the empty card, so no
    // text can darken them.
    const auto right = emptyImage.getPixelAt (383, 311);
    EXPECT_GT (left.getRed(), 200);
    EXPECT_LT (left.getBlue(), 120);
    EXPECT_LT (right.getRed(), 120);
    EXPECT_GT (right.getBlue(), 200);
}

TEST_F (SurfacePaint, RowDividersOnlyBetweenRows)
{
    for (const auto count : { 7, 4, 1 })
    {
        auto spec = testCard();
        spec.rows = plainRows (count);
        auto surface = make (std::move (spec));
        const auto image = render (*surface);

        for (int i = 0; i < count; ++i)
        {
            const auto top = surface->rows[i]->getY();
            // A divider lies on the top pixel row of every row but the first, and only inside the
            // dividers' horizontal span.
            EXPECT_EQ (isMagenta (image.getPixelAt (260, top)), i > 0) << count << " rows, row " << i;
            EXPECT_FALSE (isMagenta (image.getPixelAt (30, top))) << "dividers run from 36 to 404";
        }

        int magentaInBand = 0;

        // Scanning y 330 to 540 at x 260 must find exactly count − 1 magenta pixels. So each
        // divider is one pixel thick and none lies above the first row or below the last.
        for (int y = 330; y < 540; ++y)
            magentaInBand += isMagenta (image.getPixelAt (260, y)) ? 1 : 0;

        EXPECT_EQ (magentaInBand, count - 1) << count << " rows";
    }
}

TEST_F (SurfacePaint, BottomRulesOnEveryCardAndSlotDividersBetweenSlots)
{
    // Zero, one and three slots: the two bottom rules must not depend on the slot count.
    for (const auto count : { 0, 1, 3 })
    {
        auto spec = testCard();
        spec.slots = staticSlots (count);
        const auto image = render (*make (std::move (spec)));

        for (const auto y : { 544, 578 })
        {
            // The rules at y 544 and 578 reach x 25 and 415 but not x 20. A sample two pixels
            // below at mid-width stays clear, so each rule is a single line.
            EXPECT_TRUE (isMagenta (image.getPixelAt (25, y))) << y;
            EXPECT_TRUE (isMagenta (image.getPixelAt (415, y))) << y;
            EXPECT_FALSE (isMagenta (image.getPixelAt (20, y))) << y;
            EXPECT_FALSE (isMagenta (image.getPixelAt (220, y + 2))) << y;
        }

        // Vertical dividers sit at the slot boundaries x 154 and 286, which exist only with three
        // slots. At y 549, just inside the bar's top, they are not drawn, so they stop short of
        // the bar's edge.
        EXPECT_EQ (isMagenta (image.getPixelAt (154, 560)), count == 3) << count << " slots";
        EXPECT_EQ (isMagenta (image.getPixelAt (286, 560)), count == 3) << count << " slots";
        EXPECT_FALSE (isMagenta (image.getPixelAt (154, 549)));
    }
}

TEST_F (SurfacePaint, SlotPillsLightAboveOneHalf)
{
    // The pills' lit state is read from the range parameter, so the test sets it before each
    // surface is built.
    auto* range = cardui::parameterWithId (processor, "range");
    ASSERT_NE (range, nullptr);

    const std::vector<cardui::Choice> choices { { "a", 0.0f }, { "b", 1.0f / 3.0f }, { "c", 2.0f / 3.0f }, { "d", 1.0f } };

    auto spec = testCard();
    // Two slots are bound to range and one has no parameter; in every render only the first may
    // light.
    spec.slots.push_back ({ "stages", "range", choices, {} });
    spec.slots.push_back ({ "meter", "range", choices, {} });
    spec.slots.push_back ({ "fixed", {}, choices, {} });

    // Left of each pill's centred label: slot x + 62.08 + 6, the pill's middle row.
    const int probeX[] = { 90, 222, 354 };

    // A pill lights when its parameter is above one half: 1 and 2/3 light it, 1/3 and 0 do not.
    for (const auto& [value, lit] : { std::pair<float, bool> { 1.0f, true }, { 2.0f / 3.0f, true },
                                      { 1.0f / 3.0f, false }, { 0.0f, false } })
    {
        range->setValueNotifyingHost (value);
        // The spec is copied on each pass because make consumes its argument and the same three
        // slots are needed again.
        auto s = spec;
        auto surface = make (std::move (s));
        const auto image = render (*surface);

        EXPECT_TRUE (near (image.getPixelAt (probeX[0], 561), lit ? pillLit : pill, 3)) << value;
        EXPECT_TRUE (near (image.getPixelAt (probeX[1], 561), pill, 3)) << "a slot captioned meter never lights";
        EXPECT_TRUE (near (image.getPixelAt (probeX[2], 561), pill, 3)) << "a static slot never lights";
    }
}

TEST_F (SurfacePaint, DefaultHeaderReadsTheNegatedLevelAsGR)
{
    // The header band, from x 14 to 426 and y 12 to 60.
    const juce::Rectangle<int> band { 14, 12, 412, 48 };

    // Each level paired with the text it must show. The default header negates the level and
    // rounds it to one decimal, so 1.26 reads -1.3 and -2.0 reads 2.0, while 0.03 and -0.04 both
    // read 0.0 with no minus sign.
    const std::pair<float, const char*> cases[] = { { 0.0f, "0.0" }, { 0.03f, "0.0" }, { -0.04f, "0.0" },
                                                    { 1.26f, "-1.3" }, { -2.0f, "2.0" } };

    for (const auto& [level, text] : cases)
    {
        auto byDefault = make (testCard());
        // levelSource is set after construction, so the default header must read it at paint time.
        byDefault->levelSource = [l = level] { return l; };

        auto spec = testCard();
        spec.header = [t = juce::String (text)] { return std::make_pair (t, juce::String ("GR")); };
        auto explicitText = make (std::move (spec));

        // The band is compared pixel for pixel with an explicit header carrying the expected text
        // and GR, so any difference in text, font or placement fails.
        const auto a = render (*byDefault).getClippedImage (band);
        const auto b = render (*explicitText).getClippedImage (band);

        int differing = 0;

        for (int y = 0; y < band.getHeight(); ++y)
            for (int x = 0; x < band.getWidth(); ++x)
                differing += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;

        EXPECT_EQ (differing, 0) << "level " << level << " should read " << text;
    }

    // Without a level source the readout is 0.0 as well.
    auto bare = make (testCard());
    auto spec = testCard();
    spec.header = [] { return std::make_pair (juce::String ("0.0"), juce::String ("GR")); };
    EXPECT_TRUE (render (*bare).getClippedImage (band).getPixelAt (360, 30)
                 == render (*make (std::move (spec))).getClippedImage (band).getPixelAt (360, 30));
}

TEST_F (SurfacePaint, HeaderValueIsRightAlignedAt386)
{
    auto spec = testCard();
    spec.header = [] { return std::make_pair (juce::String ("88.8"), juce::String ("ms")); };
    // Rendered at twice the scale so the rightmost dark column can be found to half a pixel; the
    // bounds below are in scaled units.
    const auto image = render (*make (std::move (spec)), 2.0f);

    int rightmost = 0;

    for (int y = 2 * 26; y < 2 * 58; ++y)
        for (int x = 2 * 300; x < 2 * 392; ++x)
            if (brightness (image.getPixelAt (x, y)) < 0.2f)
                rightmost = juce::jmax (rightmost, x);

    // The value's ink must end between card x 380 and 387, putting its right edge at 386 within
    // about a pixel.
    EXPECT_GT (rightmost, 2 * 380);
    EXPECT_LE (rightmost, 2 * 387);
}

TEST_F (SurfacePaint, HeaderLabelEndsThreeUnitsBeforeTheValue)
{
    const auto valueFont = cardui::gill (32.0f, "Bold");
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (valueFont, "88.8", 0.0f, 0.0f);
    // valueLeft is where the measured width of 88.8 in the header's font starts when the text ends
    // at x 386.
    const auto valueLeft = 386.0f - glyphs.getBoundingBox (0, -1, true).getWidth();

    // A one-letter label is narrower than the 27-unit box, which stays right-aligned.
    for (const auto* label : { "A", "LONGER" })
    {
        auto spec = testCard();
        spec.header = [l = juce::String (label)] { return std::make_pair (juce::String ("88.8"), l); };
        const auto image = render (*make (std::move (spec)), 4.0f);

        int labelRight = 0;

        // Scanned at four times the scale, from x 150 to just left of the value, for the label's
        // rightmost dark pixel.
        for (int y = 4 * 40; y < 4 * 53; ++y)
            for (int x = 4 * 150; x < juce::roundToInt (4.0f * (valueLeft - 0.5f)); ++x)
                if (brightness (image.getPixelAt (x, y)) < 0.3f)
                    labelRight = juce::jmax (labelRight, x);

        // Dividing by 4 gives card units. The label must end within 2 of three units left of the
        // value, whatever its length.
        EXPECT_NEAR ((float) labelRight / 4.0f, valueLeft - 3.0f, 2.0f) << label;
    }
}

//==============================================================================
TEST_F (SurfacePaint, FoilIsSmoothOrBandedByEnergy)
{
    struct Case
    {
        cardui::Energy energy;
        bool banded;
    };

    // Plain, blue and purple must give a smooth foil; dark and yellow must give bands.
    for (const auto& c : { Case { cardui::Energy::plain, false }, Case { cardui::Energy::blue, false },
                           Case { cardui::Energy::purple, false }, Case { cardui::Energy::dark, true },
                           Case { cardui::Energy::yellow, true } })
    {
        auto spec = testCard();
        spec.energy = c.energy;
        auto surface = make (std::move (spec));
        // Sparkles would add alpha at scattered points along the scanned row, so they are cleared
        // to measure the foil alone.
        surface->sparkles.clear();
        const auto foil = foilOnly (*surface);

        int lowest = 255, highest = 0;

        // Row y 307 across the whole inner width, x 12 to 427.
        for (int x = 12; x < 428; ++x)
        {
            const auto alpha = (int) foil.getPixelAt (x, 307).getAlpha();
            lowest = juce::jmin (lowest, alpha);
            highest = juce::jmax (highest, alpha);
        }

        // Banded foil drops nearly to transparent between bands and peaks near alpha 38 (about
        // 0.15). Smooth foil holds near 33 (about 0.13) all the way across.
        if (c.banded)
        {
            EXPECT_LE (lowest, 3) << (int) c.energy;
            EXPECT_NEAR (highest, 38, 2) << (int) c.energy;
        }
        else
        {
            EXPECT_NEAR (lowest, 33, 2) << (int) c.energy;
            EXPECT_NEAR (highest, 33, 2) << (int) c.energy;
        }
    }
}

TEST_F (SurfacePaint, FoilRestsAtItsDefaultShiftAndFollowsThePointer)
{
    auto surface = make (testCard());
    surface->sparkles.clear();

    // At rest (shift -95.6) the point (200, 307) lies on the stop at 0.56: violet.
    const auto resting = foilOnly (*surface).getPixelAt (200, 307);
    // The resting pixel must be close to the violet stop and carry the smooth foil's alpha of
    // about 33.
    EXPECT_TRUE (near (resting, juce::Colour (0xFFB58CFF), 14));
    EXPECT_NEAR ((int) resting.getAlpha(), 33, 2);

    // With the pointer exactly on the resting focus, hovering changes nothing: the resting state
    // equals a pointer at (123.2, 110.52).
    surface->hover = true;
    surface->mouse = { 123.2f, 110.52f };
    EXPECT_TRUE (foilOnly (*surface).getPixelAt (200, 307) == resting);

    // Moving the pointer to the far corner shifts the foil, so the same pixel takes another
    // colour.
    surface->mouse = { 400.0f, 600.0f };
    EXPECT_FALSE (near (foilOnly (*surface).getPixelAt (200, 307), resting, 14));
}

TEST_F (SurfacePaint, SparklesShineNearTheFocus)
{
    auto surface = make (testCard());
    const auto sparkles = surface->sparkles;

    const juce::Point<float> rest { 123.2f, 110.52f };
    // These will point at the first sparkle within 90 of the resting focus and the first beyond
    // 200, both with size above 2.
    const CardSurface::Sparkle* nearOne = nullptr;
    const CardSurface::Sparkle* farOne = nullptr;

    for (const auto& s : sparkles)
    {
        const auto d = rest.getDistanceFrom ({ s.x, s.y });

        if (nearOne == nullptr && d < 90.0f && s.size > 2.0f)
            nearOne = &s;

        if (farOne == nullptr && d > 200.0f && s.size > 2.0f)
            farOne = &s;
    }

    ASSERT_NE (nearOne, nullptr);
    ASSERT_NE (farOne, nullptr);

    // Each call paints the foil afresh, so it reflects the surface's current sparkles, hover and
    // mouse.
    const auto alphaAt = [&] (const CardSurface::Sparkle& s) { return (int) foilOnly (*surface).getPixelAt ((int) s.x, (int) s.y).getAlpha(); };

    const auto nearLit = alphaAt (*nearOne);
    const auto farLit = alphaAt (*farOne);

    surface->sparkles.clear();
    const auto nearBare = alphaAt (*nearOne);
    const auto farBare = alphaAt (*farOne);
    surface->sparkles = sparkles;

    // Shine strength peaks at 0.4 and fades linearly to zero at 190 from the focus; the near
    // sparkle must add at least half of it in alpha. The far sparkle lies past 190, so its pixel
    // must be unchanged.
    const auto strength = (1.0f - rest.getDistanceFrom ({ nearOne->x, nearOne->y }) / 190.0f) * 0.4f;
    EXPECT_GT (nearLit, nearBare + (int) (strength * 255.0f * 0.5f));
    EXPECT_EQ (farLit, farBare);

    // With the pointer right on it, a sparkle shows at 0.85.
    surface->hover = true;
    // The hover pointer replaces the resting focus, so placing it on the far sparkle makes that
    // sparkle shine.
    surface->mouse = { farOne->x, farOne->y };
    EXPECT_GT (alphaAt (*farOne), 200);
}

TEST_F (SurfacePaint, GlossOverThePicture)
{
    auto spec = testCard();
    spec.art = [] { return std::make_unique<FlatPicture> (juce::Colour (0xFF00FF00)); };
    auto surface = make (std::move (spec));

    auto image = render (*surface);
    // Over a pure green picture the red channel shows the gloss alone. It is about 18 (0.07 × 255)
    // at the resting focus, and 0 at (405, 295), which is about 337 away, past the 325 reach.
    EXPECT_NEAR ((int) image.getPixelAt (123, 110).getRed(), 18, 3);
    EXPECT_EQ ((int) image.getPixelAt (405, 295).getRed(), 0);

    surface->hover = true;
    surface->mouse = { 300.0f, 200.0f };
    image = render (*surface);
    // Hovering moves the peak to the pointer and brightens it to about 33, roughly 0.13 × 255,
    // while the old focus falls below 25.
    EXPECT_NEAR ((int) image.getPixelAt (300, 200).getRed(), 33, 3);
    EXPECT_LT ((int) image.getPixelAt (123, 110).getRed(), 25);
}

TEST_F (SurfacePaint, GrainIsTheSameOnEveryPaint)
{
    auto plain = testCard();
    auto grained = testCard();
    grained.grain = true;

    auto a = make (std::move (plain));
    auto b = make (std::move (grained));

    const auto plainImage = render (*a);
    const auto first = render (*b);
    const auto second = render (*b);

    int changed = 0, unstable = 0;

    // Down column x 15 from 12 to 601, grain must change more than 100 pixels yet draw the same
    // ones on a second paint of the same surface.
    for (int y = 12; y < 602; ++y)
    {
        changed += plainImage.getPixelAt (15, y) != first.getPixelAt (15, y) ? 1 : 0;
        unstable += first.getPixelAt (15, y) != second.getPixelAt (15, y) ? 1 : 0;
    }

    EXPECT_GT (changed, 100);
    EXPECT_EQ (unstable, 0);
}

TEST_F (SurfacePaint, FooterTexts)
{
    // Footer areas in card units; they are doubled to match the 2× renders.
    const juce::Rectangle<int> illustrator { 26, 582, 150, 11 };
    const juce::Rectangle<int> setNumber { 26, 593, 150, 11 };
    const juce::Rectangle<int> flavour { 176, 582, 238, 22 };

    const auto empty = render (*make (testCard()), 2.0f);

    auto spec = testCard();
    spec.illustrator = "Illus. Someone";
    spec.setNumber = "001/002";
    spec.flavour = "A flavour text long enough to need both of its two lines in the box at the foot of the card.";
    const auto full = render (*make (std::move (spec)), 2.0f);

    for (const auto& area : { illustrator, flavour })
    {
        // With no texts the illustrator and flavour areas have no dark ink; with texts each has
        // more than 40 dark pixels at 2×.
        EXPECT_EQ (darkPixels (empty, area * 2), 0);
        EXPECT_GT (darkPixels (full, area * 2), 40);
    }

    // Even with no set number the diamond stands there.
    EXPECT_GT (darkPixels (empty, setNumber * 2), 4);
    // The set number adds more than 40 dark pixels beyond the diamond's own ink.
    EXPECT_GT (darkPixels (full, setNumber * 2), darkPixels (empty, setNumber * 2) + 40);

    // Two lines: ink in both halves of the flavour box.
    EXPECT_GT (darkPixels (full, juce::Rectangle<int> (176, 582, 238, 11) * 2), 40);
    // The lower half must hold ink too, showing that the flavour wraps onto a second 11-pixel
    // line.
    EXPECT_GT (darkPixels (full, juce::Rectangle<int> (176, 593, 238, 11) * 2), 40);
}
