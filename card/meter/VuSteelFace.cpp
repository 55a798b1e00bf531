/*
 * Paints the steel face in back-to-front layers. It lays down a sky gradient to G.base with a mid
 * stop, a holo wash, a white radial glow round the window, four puffy clouds and translucent
 * bubbles. Next comes a ground hill inked only along its crest, then flowers just below the ground
 * line, hearts and sparkles. Table entries give positions as bounds fractions through P, except
 * flower heights, which are unit drops below G.base. The figure helpers fill a shape and outline
 * it with inkP, passing the table's phase along; bubble and heart also shade it with crescent.
 */
#include "card/meter/VuView.h"

#include "card/Drawing.h"

#include <cmath>
#include <initializer_list>

namespace cardui
{

namespace
{
    // Centre as bounds fractions, radius in units, and the phase handed to inkP.
    struct BubbleSpec
    {
        float fx, fy, radius, phase;
    };

    constexpr BubbleSpec steelBubbles[] = {
        { 0.085f, 0.47f, 7.0f, 0.935f  },
        { 0.135f, 0.56f, 4.0f, 1.485f  },
        { 0.925f, 0.43f, 8.0f, 10.175f },
        { 0.87f,  0.10f, 5.0f, 9.57f   },
        { 0.955f, 0.54f, 4.0f, 10.505f },
    };

    // Shared by flowers, hearts and sparkles: position, size in units, a packed colour and the
    // phase.
    struct FigureSpec
    {
        float fx, fy, size;
        juce::uint32 argb;
        float phase;
    };

    // For flowers fy is the drop below the floor line in local units.
    constexpr FigureSpec steelFlowers[] = {
        { 0.07f, 14.0f, 6.5f, 0xFFFFFFFF, 0.63f },
        { 0.15f, 25.0f, 5.0f, 0xFFFFC2D6, 1.35f },
        { 0.27f, 30.0f, 4.5f, 0xFFFFFFFF, 2.43f },
        { 0.74f, 30.0f, 5.0f, 0xFFFFC2D6, 6.66f },
        { 0.86f, 17.0f, 6.5f, 0xFFFFFFFF, 7.74f },
        { 0.95f, 29.0f, 4.5f, 0xFFD2F5E4, 8.55f },
    };

    constexpr FigureSpec steelHearts[] = {
        { 0.945f, 0.29f, 6.0f, 0xFFFF9DBB, 1.0f },
        { 0.05f,  0.12f, 5.0f, 0xFFFFB7CC, 2.0f },
    };

    constexpr FigureSpec steelSparkles[] = {
        { 0.13f,  0.08f, 8.0f, 0xFFFFF3A6, 0.0f  },
        { 0.25f,  0.72f, 6.0f, 0xFFFFFFFF, 3.1f  },
        { 0.965f, 0.84f, 7.0f, 0xFFC9F7FF, 6.2f  },
        { 0.73f,  0.04f, 6.0f, 0xFFFFFFFF, 9.3f  },
        { 0.05f,  0.85f, 6.0f, 0xFFFFD3E6, 12.4f },
    };

    // Bumps stand side by side on the start line; a sagging curve closes the cloud's belly.
    juce::Path puffyCloud (float x0, float y0, std::initializer_list<float> bumps)
    {
        constexpr auto halfPi = juce::MathConstants<float>::halfPi;

        juce::Path cloud;
        cloud.startNewSubPath (x0, y0);
        auto span = 0.0f;

        for (auto r : bumps)
        {
            const auto left = cloud.getCurrentPosition().x;
            // Each bump is a half-ellipse, 5% taller than wide, from -halfPi over the top to
            // halfPi. Its centre lies r to the right of the current point, so each bump starts
            // exactly where the previous one ended and the bumps chain without gaps.
            cloud.addCentredArc (left + r, y0, r, 1.05f * r, 0.0f, -halfPi, halfPi, false);
            span += 2.0f * r;
        }

        // span sums the diameters, and the control point 9 units below the middle bows the return
        // stroke. For bumps 11, 15 and 11 the cloud is 74 wide, with its control point at x0 + 37,
        // y0 + 9.
        cloud.quadraticTo (x0 + span / 2.0f, y0 + 9.0f, x0, y0);
        cloud.closeSubPath();
        return cloud;
    }
}

//==============================================================================
void VuView::paintSteel (juce::Graphics& g, const Geo& G) const
{
    const auto x = G.bounds.getX();
    const auto y = G.bounds.getY();
    const auto w = G.bounds.getWidth();
    const auto h = G.bounds.getHeight();
    const auto P = [&] (float fx, float fy) { return juce::Point<float> (x + fx * w, y + fy * h); };

    juce::ColourGradient sky (juce::Colour (0xFFD9E2FF), 0.0f, y, juce::Colour (0xFFFFECF5), 0.0f, G.base, false);
    sky.addColour (0.55, juce::Colour (0xFFEEE6FF));
    g.setGradientFill (sky);
    g.fillRect (G.bounds);

    g.setGradientFill (holo ({ x, y }, { x + w, y + h }, 0.42f, true, 0.05f));
    g.fillRect (G.bounds);

    const auto windowCentre = G.window.getCentre();
    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.85f), windowCentre,
                                             juce::Colours::white.withAlpha (0.0f), windowCentre.translated (0.52f * w, 0.0f), true));
    g.fillRect (G.bounds);

    const auto drawCloud = [&] (float x0, float y0, std::initializer_list<float> bumps)
    {
        const auto cloud = puffyCloud (x0, y0, bumps);
        g.setColour (juce::Colours::white);
        g.fillPath (cloud);
        crescent (g, cloud, 3.0f, -4.0f, juce::Colour (0xFFDCD7F2));
        // The cloud's left x doubles as its ink phase, so each cloud gets its own.
        inkP (g, cloud, 2.2f, x0, 0.6f);
    };

    drawCloud (x - 14.0f, y + 0.3f * h, { 11.0f, 15.0f, 11.0f });
    drawCloud (x + w - 0.215f * w, y + 0.24f * h, { 9.0f, 14.0f, 11.0f, 8.0f });
    drawCloud (x + 0.02f * w, y + 0.7f * h, { 8.0f, 12.0f, 9.0f });
    drawCloud (x + w - 0.16f * w, y + 0.66f * h, { 10.0f, 14.0f, 10.0f });

    for (const auto& b : steelBubbles)
        bubble (g, P (b.fx, b.fy), b.radius, b.phase);

    {
        juce::Path crest;
        crest.startNewSubPath (x - 10.0f, G.base + 2.0f);
        crest.cubicTo (x + 0.18f * w, G.base - 18.0f, x + 0.34f * w, G.base - 8.0f, x + 0.5f * w, G.base - 5.0f);
        crest.cubicTo (x + 0.68f * w, G.base - 2.0f, x + 0.84f * w, G.base - 22.0f, x + w + 10.0f, G.base - 6.0f);

        // The crest stays an open path so the ink line runs along the top edge only. The filled
        // shape is this copy, closed 10 units past the sides and bottom.
        auto ground = crest;
        ground.lineTo (x + w + 10.0f, y + h + 10.0f);
        ground.lineTo (x - 10.0f, y + h + 10.0f);
        ground.closeSubPath();

        g.setColour (juce::Colour (0xFFC8CDEA));
        g.fillPath (ground);
        crescent (g, ground, 0.0f, 7.0f, juce::Colour (0xFFE9EBFA));
        inkP (g, crest, 2.6f, 5.0f, 0.6f);
    }

    for (const auto& f : steelFlowers)
        flower (g, { x + f.fx * w, G.base + f.fy }, f.size, juce::Colour (f.argb), f.phase);

    for (const auto& hs : steelHearts)
        heart (g, P (hs.fx, hs.fy), hs.size, juce::Colour (hs.argb), hs.phase);

    // Sparkles come last, over everything else.
    for (const auto& s : steelSparkles)
        sparkle (g, P (s.fx, s.fy), s.size, juce::Colour (s.argb), s.phase);
}

//==============================================================================
void VuView::bubble (juce::Graphics& g, juce::Point<float> p, float r, float phase) const
{
    juce::Path circle;
    circle.addEllipse (p.x - r, p.y - r, 2.0f * r, 2.0f * r);

    g.setColour (juce::Colours::white.withAlpha (0.45f));
    g.fillPath (circle);
    crescent (g, circle, 2.0f, 2.0f, juce::Colour (0xFFC9F1FF).withAlpha (0.7f));
    inkP (g, circle, 1.5f, phase, 0.15f);

    juce::Path highlight;
    highlight.addCentredArc (p.x, p.y, 0.62f * r, 0.62f * r, 0.0f, -1.25f, -0.35f, true);
    g.setColour (juce::Colours::white);
    // A short highlight arc at 0.62 r. Its stroke never drops below 1.4, so small bubbles keep a
    // visible glint: r = 4 gives 1.4 and r = 8 gives 1.76.
    g.strokePath (highlight, juce::PathStrokeType (juce::jmax (0.22f * r, 1.4f),
                                                   juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void VuView::flower (juce::Graphics& g, juce::Point<float> p, float r, juce::Colour colour, float phase) const
{
    juce::Path petals;

    // Five petals 72 degrees apart, rotated by phase. Each is a disc of diameter r whose centre
    // sits 0.62 r out. Neighbouring centres are about 0.73 r apart, so the petals overlap.
    for (int k = 0; k < 5; ++k)
    {
        const auto theta = phase + (float) k * juce::MathConstants<float>::twoPi / 5.0f;
        const auto cx = p.x + 0.62f * r * std::sin (theta);
        const auto cy = p.y - 0.62f * r * std::cos (theta);
        petals.addEllipse (cx - 0.5f * r, cy - 0.5f * r, r, r);
    }

    g.setColour (colour);
    g.fillPath (petals);
    inkP (g, petals, 1.3f, phase, 0.12f);

    juce::Path centre;
    // A 0.68 r centre disc over the petals, inked with phase + 1 rather than the petals' phase.
    centre.addEllipse (p.x - 0.34f * r, p.y - 0.34f * r, 0.68f * r, 0.68f * r);
    g.setColour (juce::Colour (0xFFFFD35C));
    g.fillPath (centre);
    inkP (g, centre, 1.1f, phase + 1.0f, 0.1f);
}

void VuView::heart (juce::Graphics& g, juce::Point<float> p, float s, juce::Colour colour, float phase) const
{
    juce::Path shape;
    // Two mirrored cubics run from the bottom tip, 0.9 s below p, round each lobe to the notch
    // 0.45 s above p.
    shape.startNewSubPath (p.x, p.y + 0.9f * s);
    shape.cubicTo (p.x - 1.5f * s, p.y - 0.1f * s, p.x - 0.9f * s, p.y - 1.25f * s, p.x, p.y - 0.45f * s);
    shape.cubicTo (p.x + 0.9f * s, p.y - 1.25f * s, p.x + 1.5f * s, p.y - 0.1f * s, p.x, p.y + 0.9f * s);
    shape.closeSubPath();

    g.setColour (colour);
    g.fillPath (shape);
    // crescent gets a shade 18% darker than the fill and offsets of -0.2 s.
    crescent (g, shape, -0.2f * s, -0.2f * s, colour.darker (0.18f));
    inkP (g, shape, 1.6f, phase, 0.2f);

    g.setColour (juce::Colours::white.withAlpha (0.9f));
    // A white oval on the upper-left lobe as a shine.
    g.fillEllipse (p.x - 0.62f * s, p.y - 0.55f * s, 0.34f * s, 0.26f * s);
}

} // namespace cardui
