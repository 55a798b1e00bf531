#include "Rendering.h"

#include "card/EnergyIcons.h"

#include <gtest/gtest.h>

using namespace controltest;
using cardui::Energy;

namespace
{
    constexpr float cx = 50.0f, cy = 50.0f, radius = 40.0f;

    juce::Image iconImage (Energy energy, float r = radius, juce::Point<float> centre = { cx, cy })
    {
        return renderInto (100, 100, [&] (juce::Graphics& g) { cardui::drawEnergy (g, centre, r, energy); });
    }

    /** The pixel at an offset from the centre in units of the radius. */
    juce::Colour at (const juce::Image& image, float x, float y)
    {
        return image.getPixelAt (juce::roundToInt (cx + x * radius - 0.5f), juce::roundToInt (cy + y * radius - 0.5f));
    }

    const juce::Colour discs[] { juce::Colour (0xFFF4F2EC), juce::Colour (0xFF8C97A2), juce::Colour (0xFF2F2D38),
                                 juce::Colour (0xFFE2432A), juce::Colour (0xFF3A9BE6), juce::Colour (0xFFF5C518),
                                 juce::Colour (0xFFA55FD2) };

    int nearestDisc (juce::Colour c)
    {
        int best = 0;
        auto bestDistance = 1 << 30;

        for (int i = 0; i < 7; ++i)
        {
            const auto d = juce::square ((int) c.getRed() - (int) discs[i].getRed())
                           + juce::square ((int) c.getGreen() - (int) discs[i].getGreen())
                           + juce::square ((int) c.getBlue() - (int) discs[i].getBlue());

            if (d < bestDistance)
            {
                bestDistance = d;
                best = i;
            }
        }

        return best;
    }
}

//==============================================================================
TEST (EnergyIcons, EachDiscIsShadedInItsOwnColour)
{
    for (int e = 0; e < 7; ++e)
    {
        const auto image = iconImage ((Energy) e);

        // Below the glyph and inside the rim, at two places along the highlight's gradient.
        EXPECT_EQ (nearestDisc (at (image, 0.0f, 0.85f)), e) << e;
        EXPECT_EQ (nearestDisc (at (image, -0.75f, 0.35f)), e) << e;

        // Lit towards the upper left, darker towards the lower right.
        EXPECT_GT (at (image, -0.6f, -0.55f).getPerceivedBrightness(), at (image, 0.6f, 0.55f).getPerceivedBrightness()) << e;
    }
}

TEST (EnergyIcons, GlyphsSitOnTheDiscInTheirColours)
{
    struct Probe { Energy energy; float x, y; juce::uint32 colour; };
    const Probe probes[] {
        { Energy::plain,  0.0f,   0.0f,   0xFF4A4A48 },  // star's body
        { Energy::plain,  0.0f,  -0.6f,   0xFF4A4A48 },  // its upward point
        { Energy::grey,   0.0f,   0.0f,   0xFFFFFFFF },  // triangle
        { Energy::grey,   0.0f,  -0.57f,  0xFFFFFFFF },  // the hexagon's flat top
        { Energy::dark,   0.0f,   0.0f,   0xFF2F2D38 },  // covered by the shadowing circle
        { Energy::dark,  -0.35f,  0.3f,   0xFFF0EEF5 },  // crescent along the lower left
        { Energy::red,    0.0f,   0.0f,   0xFFFFFFFF },
        { Energy::red,    0.0f,  -0.5f,   0xFFFFFFFF },  // flame's tip
        { Energy::blue,   0.0f,   0.4f,   0xFFFFFFFF },
        { Energy::yellow, 0.0f,   0.0f,   0xFF1B1A20 },
        { Energy::yellow, 0.1f,  -0.5f,   0xFF1B1A20 },
        { Energy::purple, 0.0f,   0.0f,   0xFF1D1027 },  // pupil
        { Energy::purple, 0.19f,  0.0f,   0xFF6A2F96 },  // iris
        { Energy::purple, 0.48f,  0.0f,   0xFFFFFFFF },  // white of the eye
    };

    for (const auto& p : probes)
        EXPECT_LE (channelDistance (at (iconImage (p.energy), p.x, p.y), juce::Colour (p.colour)), 8)
            << (int) p.energy << " at " << p.x << ", " << p.y;

    // Off the glyph the disc shows through: the drop is narrow at its top.
    EXPECT_EQ (nearestDisc (at (iconImage (Energy::blue), -0.4f, -0.45f)), (int) Energy::blue);
}

TEST (EnergyIcons, UnknownEnergyGetsThePlainDiscWithoutAGlyph)
{
    const auto unknown = iconImage ((Energy) 7);
    const auto plain = iconImage (Energy::plain);

    EXPECT_EQ (nearestDisc (at (unknown, 0.0f, 0.0f)), (int) Energy::plain);
    EXPECT_GT (channelDistance (at (plain, 0.0f, 0.0f), at (unknown, 0.0f, 0.0f)), 100);

    // Same disc, shadow and outline: only the glyph is missing.
    EXPECT_EQ (at (unknown, 0.0f, 0.85f), at (plain, 0.0f, 0.85f));
    EXPECT_EQ (at (unknown, 0.0f, 1.01f), at (plain, 0.0f, 1.01f));
}

TEST (EnergyIcons, ShadowDropAndOutlineKeepTheirSizeWhateverTheRadius)
{
    struct Edges { int belowDisc, twoBelowDisc, aboveDisc; };
    std::vector<Edges> edges;

    for (const auto r : { 8.5f, 14.0f, 30.0f })
    {
        // The disc's bottom falls on a pixel boundary, its top likewise.
        const auto top = juce::roundToInt (90.0f - 2.0f * r);
        const auto image = iconImage (Energy::red, r, { 50.0f, 90.0f - r });

        edges.push_back ({ image.getPixelAt (50, 90).getAlpha(), image.getPixelAt (50, 91).getAlpha(),
                           image.getPixelAt (50, top - 1).getAlpha() });

        EXPECT_LT (image.getPixelAt (50, 90).getPerceivedBrightness(), 0.05f) << r;
        EXPECT_EQ (image.getPixelAt (50, top - 2).getAlpha(), 0) << r;
    }

    // One pixel of shadow (alpha 0.35) with the outside of the outline over it, nothing below.
    for (const auto& e : edges)
    {
        EXPECT_NEAR (e.belowDisc, edges.front().belowDisc, 6);
        EXPECT_NEAR (e.belowDisc, 0.35f * 255.0f + 18.0f, 12.0f);
        EXPECT_LT (e.twoBelowDisc, 12);

        // Above the disc only the outer half of the 0.7-wide outline shows.
        EXPECT_NEAR (e.aboveDisc, edges.front().aboveDisc, 6);
        EXPECT_NEAR (e.aboveDisc, 0.45f * 0.35f * 255.0f, 12.0f);
    }
}
