/*
 * Builds the shapes of storm clouds and cartoon bolts and paints them. Float seeds are scaled,
 * truncated and offset into Random seeds, so equal seeds give equal jitter. stormCloudCircles lays
 * out eight circles that stormCloud outlines, fills in bands and, when asked, shades. cartoonBolt
 * bends a fixed eleven-vertex template between two points into a closed path, which bolt fills
 * with a halo, gradient, crescents and ink. The order of the circles matters, because stormCloud
 * shades from index 4 onward.
 */
#include "card/meter/VuStormFigures.h"

#include "card/Drawing.h"
#include "card/meter/VuView.h"

#include <cmath>
#include <iterator>

namespace cardui
{

namespace
{
    // Bounding square of a circle of the given radius about (cx, cy).
    juce::Rectangle<float> squareAround (float cx, float cy, float radius) noexcept
    {
        return { cx - radius, cy - radius, 2.0f * radius, 2.0f * radius };
    }

    // t is the fraction of the way from a to b. k is a sideways x offset in units of W. jittered
    // vertices get a random nudge.
    struct BoltVertex
    {
        float t, k;
        bool jittered;
    };

    // The outline runs down one side to the tip at index 5 and back up the other. Indices 0 and 10
    // are the top corners at −0.19 W and +0.19 W, and only those two and the tip are left
    // unjittered.
    constexpr BoltVertex boltTemplate[] = {
        { 0.0f,  -0.19f,  false },
        { 0.4f,  -0.37f,  true  },
        { 0.4f,  -0.03f,  true  },
        { 0.72f, -0.218f, true  },
        { 0.7f,   0.055f, true  },
        { 1.0f,   0.0f,   false },
        { 0.58f,  0.293f, true  },
        { 0.6f,  -0.02f,  true  },
        { 0.3f,   0.215f, true  },
        { 0.3f,  -0.085f, true  },
        { 0.0f,   0.19f,  false },
    };

    // Must index the entry with t 1.0.
    constexpr int boltTipIndex = 5;

    // A product outside the 64-bit range (or not a number) has no defined conversion; it saturates.
    juce::int64 truncatedTowardsZero (float value) noexcept
    {
        // NaN maps to 0 rather than reaching the cast.
        if (std::isnan (value))
            return 0;

        // 9.2e18 lies inside the int64 range, so the clamped cast is defined. Example: 1e20
        // becomes 9.2e18.
        constexpr float limit = 9.2e18f;
        return (juce::int64) juce::jlimit (-limit, limit, value);
    }
}

//==============================================================================
// Scaling before truncation lets nearby seeds share a cloud or a bolt on purpose.
juce::int64 stormCloudSeed (float seed) noexcept
{
    // Example: seed 7 gives 700 + 3 = 703. Seed 7.004 gives 700.4, which also becomes 703. Seed
    // −0.005 gives −0.5, which truncates to 0, giving 3.
    return truncatedTowardsZero (seed * 100.0f) + 3;
}

juce::int64 cartoonBoltSeed (float seed) noexcept
{
    // Example: seed 2 gives 2003. Seeds less than 0.001 apart can share a bolt.
    return truncatedTowardsZero (seed * 1000.0f) + 11;
}

juce::Array<juce::Rectangle<float>> stormCloudCircles (juce::Point<float> c, float S, float seed)
{
    // Each circle takes three draws except the top one, which takes two, so 23 draws in all.
    // Reordering them changes every later circle.
    juce::Random random (stormCloudSeed (seed));
    juce::Array<juce::Rectangle<float>> circles;

    for (auto u : { -0.36f, -0.12f, 0.12f, 0.36f })
    {
        const auto r1 = random.nextFloat();
        const auto r2 = random.nextFloat();
        const auto r3 = random.nextFloat();
        // Lower row, below c. Example: S 100, u −0.36, r1 0.5 and r2 = r3 = 0 give a centre at
        // (c.x − 36, c.y + 5) and radius 13.
        circles.add (squareAround (c.x + S * (u + 0.04f * (r1 - 0.5f)),
                                   c.y + S * (0.05f + 0.06f * r2),
                                   S * (0.13f + 0.04f * r3)));
    }

    for (auto u : { -0.26f, 0.0f, 0.26f })
    {
        const auto r1 = random.nextFloat();
        const auto r2 = random.nextFloat();
        const auto r3 = random.nextFloat();
        // Middle row, 0.12 to 0.16 S above c, with larger radii of 0.17 to 0.21 S.
        circles.add (squareAround (c.x + S * (u + 0.05f * (r1 - 0.5f)),
                                   c.y + S * (-0.12f - 0.04f * r2),
                                   S * (0.17f + 0.04f * r3)));
    }

    {
        const auto r1 = random.nextFloat();
        const auto r2 = random.nextFloat();
        // Top circle, 0.27 S above c, within ±0.06 S sideways, radius 0.19 to 0.22 S.
        circles.add (squareAround (c.x + S * (-0.06f + 0.12f * r1),
                                   c.y - 0.27f * S,
                                   S * (0.19f + 0.03f * r2)));
    }

    return circles;
}

//==============================================================================
void VuView::stormCloud (juce::Graphics& g, juce::Point<float> c, float S, bool lit, float seed, bool shaded) const
{
    // lit picks the other set of three colours.
    const juce::Colour main (lit ? 0xFF38354D : 0xFF24222F);
    const juce::Colour light (lit ? 0xFF58527A : 0xFF353249);
    const juce::Colour dark (lit ? 0xFF26243A : 0xFF191823);

    const auto circles = stormCloudCircles (c, S, seed);

    juce::Path body;

    for (const auto& square : circles)
        body.addEllipse (square);

    // Every circle gets its own outline; the fills below bury the inner ones, leaving one contour.
    for (const auto& square : circles)
    {
        juce::Path circle;
        circle.addEllipse (square);
        inkP (g, circle, lit ? 5.0f : 4.0f, seed, 0.35f);
    }

    // Everything from here on stays inside the cloud, and the saved state restores the clip on
    // either return.
    juce::Graphics::ScopedSaveState clipToCloud (g);
    g.reduceClipRegion (body, juce::AffineTransform());

    // This first fill survives only in the band along the cloud's lower edge.
    g.setColour (juce::Colour (0xFFFFD23F).withAlpha (lit ? 0.8f : 0.45f).overlaidWith (main.withAlpha (0.3f)));
    g.fillPath (body);

    {
        // The clip shrinks to the body shifted up 6 px, so the lower 6 px band keeps the first
        // fill. It then shrinks to the body shifted down 6 px as well, so the top band keeps light
        // and the remaining middle is painted main.
        juce::Graphics::ScopedSaveState bands (g);
        g.reduceClipRegion (body, juce::AffineTransform::translation (0.0f, -6.0f));
        g.setColour (light);
        g.fillPath (body);
        g.reduceClipRegion (body, juce::AffineTransform::translation (0.0f, 6.0f));
        g.setColour (main);
        g.fillPath (body);
    }

    if (! shaded)
        return;

    // Indices 4 to 7 are the middle row and the top circle, the only ones shaded and rimmed.
    for (int i = 4; i < circles.size(); ++i)
    {
        const auto& square = circles.getReference (i);

        juce::Path moved;
        moved.addEllipse (square.translated (0.03f * S, 0.07f * S));
        crescent (g, moved, -0.03f * S, -0.07f * S, dark.withAlpha (0.75f));

        const auto centre = square.getCentre();
        const auto radius = 0.5f * square.getWidth();
        juce::Path rim;
        // A fixed arc of each circle is stroked in a fixed colour, not inkColour, so it does not
        // follow the face.
        rim.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, 1.9477875f, 4.0840702f, true);
        g.setColour (juce::Colour (0xFF0B0A10));
        g.strokePath (rim, juce::PathStrokeType (2.2f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }
}

//==============================================================================
juce::Path VuView::cartoonBolt (juce::Point<float> a, juce::Point<float> b, float W, bool mirror, float seed)
{
    // Random numbers are drawn only for jittered vertices, eight per bolt, in template order.
    juce::Random random (cartoonBoltSeed (seed));
    // mirror flips every sideways offset, turning the zig-zag the other way.
    const auto side = mirror ? -1.0f : 1.0f;

    juce::Path path;

    for (int i = 0; i < (int) std::size (boltTemplate); ++i)
    {
        const auto& v = boltTemplate[i];
        auto k = v.k;

        if (v.jittered)
            k += 0.03f * (random.nextFloat() - 0.5f);

        // The tip is placed, not interpolated, so it strikes exactly where it is aimed.
        const auto vertex = i == boltTipIndex
                              ? b
                              : juce::Point<float> (a.x + (b.x - a.x) * v.t + side * W * k,
                                                    a.y + (b.y - a.y) * v.t);

        if (i == 0)
            path.startNewSubPath (vertex);
        else
            path.lineTo (vertex);
    }

    // Closing links vertex 10 back to vertex 0 across the top.
    path.closeSubPath();
    return path;
}

void VuView::bolt (juce::Graphics& g, const juce::Path& path, float glow, float phase) const
{
    const auto bb = path.getBounds();
    // The halo is centred on the path's bounds, 2.8 times as wide and 1.3 times as tall. Its
    // centre x is bb.x − 0.9 w + 1.4 w = bb.x + 0.5 w.
    const juce::Rectangle<float> halo (bb.getX() - 0.9f * bb.getWidth(),
                                       bb.getY() - 0.15f * bb.getHeight(),
                                       juce::jmax (0.0f, 2.8f * bb.getWidth()),
                                       juce::jmax (0.0f, 1.3f * bb.getHeight()));

    // A zero-width halo has no shape to squash the round glow into.
    if (halo.getWidth() > 0.0f)
    {
        const auto centre = halo.getCentre();
        const auto radius = 0.5f * halo.getWidth();
        const juce::Colour warm (0xFFFFE45C);

        juce::Graphics::ScopedSaveState squash (g);
        // A circle as wide as the halo is scaled in y about its centre to fit the halo's height.
        // Example: bounds 20 by 100 give a 56 by 130 halo, so radius 28 stretches to 65
        // vertically.
        g.addTransform (juce::AffineTransform::scale (1.0f, halo.getHeight() / halo.getWidth(), centre.x, centre.y));
        g.setGradientFill (juce::ColourGradient (warm.withAlpha (0.32f * glow), centre,
                                                 warm.withAlpha (0.0f), centre.translated (radius, 0.0f), true));
        g.fillEllipse (centre.x - radius, centre.y - radius, halo.getWidth(), halo.getWidth());
    }

    const auto midX = bb.getX() + 0.5f * bb.getWidth();
    // Gradient from the top of the path's bounds to its bottom.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xFFFFFBE0), midX, bb.getY(),
                                             juce::Colour (0xFFFFC21A), midX, bb.getBottom(), false));
    g.fillPath (path);

    // Two crescents with opposite offsets, then the ink last so the outline lies over both.
    crescent (g, path, 4.0f, -2.0f, juce::Colour (0xFFE89A10));
    crescent (g, path, -3.0f, 2.0f, juce::Colours::white.withAlpha (0.85f));
    inkP (g, path, 3.0f, phase, 0.3f);
}

} // namespace cardui
