/*
 * Paints the night face of the meter in layers, each over the one before. The layers are a
 * vertical background gradient, a radial glow round the window, forty seeded stars, the holo
 * blades, the moon, the shared dark ground and finally the sparkles. The tables give positions as
 * fractions of the bounds, which the P lambda turns into points, so the scene scales with the
 * meter. bladePath builds both the tapered band that blade fills and the open arc that blade
 * strokes as its glint.
 */
#include "card/meter/VuNightFace.h"

#include "card/Drawing.h"
#include "card/meter/VuDarkGround.h"

#include <cmath>

namespace cardui
{

namespace
{
    // The centre (fx, fy) is given as fractions of the bounds and may lie outside them, so only
    // part of the arc shows. from and to are degrees, with 0 straight up and growing clockwise.
    // width is the band's thickest inset, and phase goes to holo.
    struct BladeSpec
    {
        float fx, fy, radius, from, to, width, phase;
    };

    // The radius is a fraction of the meter's height.
    constexpr BladeSpec nightBlades[] = {
        { 0.7f,  1.45f,  1.3f,  -58.0f,  -8.0f, 13.0f, 0.0f  },
        { 0.66f, 1.5f,   1.16f, -60.0f, -30.0f,  6.0f, 0.35f },
        { 0.25f, -0.55f, 1.3f,   95.0f, 150.0f, 12.0f, 0.55f },
        { 0.3f,  -0.6f,  1.18f, 108.0f, 140.0f,  5.0f, 0.8f  },
        { 0.5f,  2.1f,   1.36f, -22.0f,  24.0f,  7.0f, 0.2f  },
    };

    // Placement as bounds fractions, star size in units, a packed colour, and the phase handed to
    // inkP.
    struct SparkleSpec
    {
        float fx, fy, size;
        juce::uint32 argb;
        float phase;
    };

    constexpr SparkleSpec nightSparkles[] = {
        { 0.93f,  0.1f,  10.0f, 0xFFFFE27A, 0.0f  },
        { 0.8f,   0.3f,   6.0f, 0xFF9FF0FF, 2.7f  },
        { 0.965f, 0.5f,   7.0f, 0xFFFFA6E6, 5.4f  },
        { 0.05f,  0.6f,   6.0f, 0xFFC9ADFF, 8.1f  },
        { 0.28f,  0.04f,  6.0f, 0xFFFFE27A, 10.8f },
        { 0.13f,  0.44f,  5.0f, 0xFF9FF0FF, 13.5f },
    };

    constexpr float degreesToRadians = 0.017453292f;
    constexpr float singlePi = 3.1415927f;

    // Same convention as the blade angles: 0 points up, and positive angles turn clockwise on
    // screen.
    juce::Point<float> onArc (juce::Point<float> c, float r, float angle) noexcept
    {
        return { c.x + r * std::sin (angle), c.y - r * std::cos (angle) };
    }
}

//==============================================================================
NightMoon nightMoonFor (const VuView::Geo& G) noexcept
{
    const auto& b = G.bounds;
    // The moon sits 9.5% in from the left and 22% down, with a radius of 12% of the height, so its
    // glow radius is 0.252 of the height.
    return { { b.getX() + 0.095f * b.getWidth(), b.getY() + 0.22f * b.getHeight() }, 0.12f * b.getHeight() };
}

//==============================================================================
void VuView::paintNight (juce::Graphics& g, const Geo& G) const
{
    const auto x = G.bounds.getX();
    const auto y = G.bounds.getY();
    const auto w = G.bounds.getWidth();
    const auto h = G.bounds.getHeight();
    const auto P = [&] (float fx, float fy) { return juce::Point<float> (x + fx * w, y + fy * h); };

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xFF0C0A14), 0.0f, y,
                                             juce::Colour (0xFF050409), 0.0f, y + h, false));
    g.fillRect (G.bounds);

    const auto windowCentre = G.window.getCentre();
    const juce::Colour glow (0xFF2A1A4A);
    g.setGradientFill (juce::ColourGradient (glow.withAlpha (0.7f), windowCentre,
                                             glow.withAlpha (0.0f), windowCentre.translated (0.6f * w, 0.0f), true));
    g.fillRect (G.bounds);

    {
        // A fixed seed keeps the sky the same at every size; only the positions follow the bounds.
        juce::Random random (11);

        for (int i = 0; i < 40; ++i)
        {
            // Four draws per star in a fixed order; reordering them reshuffles the whole sky.
            const auto r1 = random.nextFloat();
            const auto r2 = random.nextFloat();
            const auto r3 = random.nextFloat();
            const auto r4 = random.nextFloat();

            // Star radius runs from 0.4 to 1.3 and alpha from 0.25 to 0.75, and heights stay
            // between the top and G.base. For r1 = 0.5 the dot is 1.7 across.
            const auto q = 0.4f + 0.9f * r1;
            const juce::Point<float> centre (x + r3 * w, y + r4 * (G.base - y));

            g.setColour (juce::Colour (0xFFE9E4FF).withAlpha (0.25f + 0.5f * r2));
            g.fillEllipse (centre.x - q, centre.y - q, 2.0f * q, 2.0f * q);
        }
    }

    // Drawn before the moon and the ground, which both paint over them.
    for (const auto& b : nightBlades)
        blade (g, G, P (b.fx, b.fy), b.radius * h, b.from, b.to, b.width, b.phase);

    {
        const auto moonPlace = nightMoonFor (G);
        const auto m = moonPlace.centre;
        const auto r = moonPlace.radius;
        const auto glowRadius = moonPlace.glowRadius();
        const juce::Colour moonGlow (0xFFFFE27A);

        g.setGradientFill (juce::ColourGradient (moonGlow.withAlpha (0.28f), m,
                                                 moonGlow.withAlpha (0.0f), m.translated (glowRadius, 0.0f), true));
        g.fillEllipse (m.x - glowRadius, m.y - glowRadius, 2.0f * glowRadius, 2.0f * glowRadius);

        // The biting circle sits up and to the right, about 0.49 r away, with a radius of 0.95 r.
        // moonPath therefore leaves a crescent on the lower-left side.
        const auto moon = moonPath (m, r, { m.x + 0.43f * r, m.y - 0.23f * r }, 0.95f * r);
        g.setColour (juce::Colour (0xFFFFF1A8));
        g.fillPath (moon);
        crescent (g, moon, -0.2f * r, -0.2f * r, juce::Colour (0xFFE9BF4C));
        inkP (g, moon, 2.5f, 2.0f, 0.4f);

        juce::Path highlight;
        highlight.addCentredArc (m.x, m.y, 0.72f * r, 0.72f * r, 0.0f, -2.6179938f, -1.7453293f, true);
        g.setColour (juce::Colours::white.withAlpha (0.9f));
        g.strokePath (highlight, juce::PathStrokeType (2.2f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    // The ground goes on after the sky objects and covers their lower reaches; the sparkles come
    // after it, so nothing covers them.
    paintDarkGround (g, G);

    for (const auto& s : nightSparkles)
        sparkle (g, P (s.fx, s.fy), s.size, juce::Colour (s.argb), s.phase);
}

//==============================================================================
juce::Path VuView::bladePath (juce::Point<float> c, float R, float from, float to, float width, float open)
{
    const auto a0 = from * degreesToRadians;
    const auto a1 = to * degreesToRadians;
    const auto angleAt = [a0, a1] (int i) { return a0 + (a1 - a0) * ((float) i / 48.0f); };

    juce::Path path;
    path.startNewSubPath (onArc (c, R, angleAt (0)));

    for (int i = 1; i <= 48; ++i)
        path.lineTo (onArc (c, R, angleAt (i)));

    // Any positive open returns only the outer arc, which blade strokes as the glint.
    if (open > 0.0f)
        return path;

    // Returns along the inner edge, inset by width times depth. depth is 0 at both ends and 1
    // midway, so the band tapers to points. Raising sin to 0.8 fattens the shoulders: at t = 0.25
    // depth is about 0.76 rather than 0.71.
    for (int i = 48; i >= 0; --i)
    {
        const auto t = (float) i / 48.0f;
        // sin (pi * t) dips just below zero at t = 1; the max keeps the ends on the outer arc.
        const auto depth = std::pow (juce::jmax (std::sin (singlePi * t), 0.0f), 0.8f);
        path.lineTo (onArc (c, R - width * depth, angleAt (i)));
    }

    path.closeSubPath();
    return path;
}

void VuView::blade (juce::Graphics& g, const Geo&, juce::Point<float> c, float R,
                    float from, float to, float width, float phase) const
{
    const auto outline = bladePath (c, R, from, to, width, 0.0f);
    const auto bb = outline.getBounds();
    const auto rainbow = holo (bb.getTopLeft(), bb.getBottomRight(), 1.0f, false, phase);

    g.setGradientFill (rainbow);
    // A stroke 2.2 times the band width at low opacity lays a soft halo under the solid fill.
    g.setOpacity (0.16f);
    g.strokePath (outline, juce::PathStrokeType (2.2f * width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    g.setGradientFill (rainbow);
    g.setOpacity (0.9f);
    g.fillPath (outline);

    const auto span = to - from;
    // The glint rides 0.22 of the width inside the outer edge and drops 18% of the span at each
    // end. A blade from -58 to -8 degrees gets a glint from -49 to -17.
    const auto glint = bladePath (c, R - 0.22f * width, from + 0.18f * span, to - 0.18f * span, width, 1.0f);
    g.setColour (juce::Colours::white.withAlpha (0.75f));
    g.strokePath (glint, juce::PathStrokeType (1.3f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void VuView::sparkle (juce::Graphics& g, juce::Point<float> c, float s, juce::Colour colour, float phase) const
{
    juce::Path star;
    // A four-pointed star with inner radius 0.3 s and points at s, its corners rounded by 0.12 s.
    star.addStar (c, 4, 0.3f * s, s, 0.0f);
    star = star.createPathWithRoundedCorners (0.12f * s);

    g.setColour (colour);
    g.fillPath (star);
    inkP (g, star, 1.5f, phase, 0.25f);
}

} // namespace cardui
