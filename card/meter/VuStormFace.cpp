/*
 * Paints the storm background of the meter card and the small figures it is built from. paintStorm
 * draws back to front on one Graphics, mapping fractions of the card bounds to pixels through P,
 * so each later shape covers the earlier ones. The layers are sky gradients, flashes, rain,
 * blades, ghost auras and tails, bolts, clouds, ghost faces, ground, the bolt's impact star and
 * sparkles. The ghost and impact helpers build a path, fill it and then outline it through inkP,
 * which strokes in the view's ink colour. The rain is seeded with a fixed value, so every repaint
 * draws the same streaks.
 */
#include "card/meter/VuView.h"

#include "card/Drawing.h"
#include "card/meter/VuDarkGround.h"

namespace cardui
{

namespace
{
    // One ghost tail. P turns fx and fy into the tail's top point, and phase is handed to
    // ghostTail, which passes it on to inkP.
    struct TailSpec
    {
        float fx, fy, length, width, curl, phase;
    };

    // Lengths are fractions of the height, widths and curls fractions of the width.
    constexpr TailSpec stormTails[] = {
        { 0.025f, 0.16f, 0.12f, 0.03f, -0.02f, 11.0f },
        { 0.845f, 0.29f, 0.15f, 0.04f, -0.04f, 12.0f },
        { 0.97f,  0.29f, 0.22f, 0.05f,  0.02f, 13.0f },
    };

    // One sparkle. P turns fx and fy into its position, size is passed to sparkle in pixels
    // without scaling, and phase is passed as given.
    struct SparkleSpec
    {
        float fx, fy, size, phase;
    };

    constexpr SparkleSpec stormSparkles[] = {
        { 0.18f,  0.62f, 4.0f, 0.0f },
        { 0.8f,   0.7f,  6.0f, 2.3f },
        { 0.975f, 0.52f, 7.0f, 4.6f },
        { 0.12f,  0.3f,  4.0f, 6.9f },
        { 0.96f,  0.78f, 5.0f, 9.2f },
    };

    // The gradient fades from alpha at c to fully transparent at exactly radius, and the disc
    // stops at that same radius, so its edge shows no hard rim.
    void fillRadialDisc (juce::Graphics& g, juce::Point<float> c, float radius, juce::Colour colour, float alpha)
    {
        g.setGradientFill (juce::ColourGradient (colour.withAlpha (alpha), c,
                                                 colour.withAlpha (0.0f), c.translated (radius, 0.0f), true));
        g.fillEllipse (c.x - radius, c.y - radius, 2.0f * radius, 2.0f * radius);
    }

    // Curved joints and rounded caps at the given width. The ghost's lid line uses it.
    juce::PathStrokeType roundStroke (float width)
    {
        return { width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded };
    }
}

//==============================================================================
void VuView::paintStorm (juce::Graphics& g, const Geo& G) const
{
    const auto x = G.bounds.getX();
    const auto y = G.bounds.getY();
    const auto w = G.bounds.getWidth();
    const auto h = G.bounds.getHeight();
    // Fractions outside 0..1 are allowed and land off the card, as the blade anchors at fy 2.1 and
    // 1.45 do.
    const auto P = [&] (float fx, float fy) { return juce::Point<float> (x + fx * w, y + fy * h); };

    // Vertical gradient from the top of the bounds to the bottom; the x coordinates are unused
    // because both ends share x 0.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xFF0D0C17), 0.0f, y,
                                             juce::Colour (0xFF050409), 0.0f, y + h, false));
    g.fillRect (G.bounds);

    const auto windowCentre = G.window.getCentre();
    const juce::Colour glow (0xFF1F2A4A);
    // The glow is centred on the meter window and fades out 0.6 w away; the fill covers the whole
    // bounds but is transparent beyond that radius.
    g.setGradientFill (juce::ColourGradient (glow.withAlpha (0.8f), windowCentre,
                                             glow.withAlpha (0.0f), windowCentre.translated (0.6f * w, 0.0f), true));
    g.fillRect (G.bounds);

    // The flash on the right, behind the big ghost, is the storm's main light.
    for (const auto centre : { P (0.07f, 0.26f), P (0.9f, 0.34f) })
    {
        // The side decides size and strength. P (0.9, 0.34) lies right of the middle, so it gets
        // radius 0.26 w and alpha 0.38; P (0.07, 0.26) gets 0.14 w and 0.18.
        const auto right = centre.x > x + 0.5f * w;
        fillRadialDisc (g, centre, right ? 0.26f * w : 0.14f * w, juce::Colour (0xFFFFF1A0), right ? 0.38f : 0.18f);
    }

    {
        // The fixed seed 23 gives the same 70 streaks every repaint. The four draws per streak
        // must stay in this order, or every streak after a change moves.
        juce::Random random (23);

        for (int i = 0; i < 70; ++i)
        {
            const auto r1 = random.nextFloat();
            const auto r2 = random.nextFloat();
            const auto r3 = random.nextFloat();
            const auto r4 = random.nextFloat();

            // x0 reaches 20 px past both sides so streaks slanting left still cover both edges,
            // and y0 runs from the top down to G.base. Example: w 300, r1 0.5 gives x0 = x + 170 −
            // 20 = x + 150.
            const auto x0 = x + r1 * (w + 40.0f) - 20.0f;
            const auto y0 = y + r2 * (G.base - y);
            const auto len = 7.0f + 9.0f * r3;

            g.setColour (juce::Colour (0xFF9FB6FF).withAlpha (0.14f + 0.22f * r4));
            // Each streak falls down and to the left by 0.35 of its 7 to 16 px length.
            g.drawLine (x0, y0, x0 - 0.35f * len, y0 + len, 1.1f);
        }
    }

    blade (g, G, P (0.5f, 2.1f), 1.36f * h, -22.0f, 24.0f, 6.0f, 0.2f);
    blade (g, G, P (0.7f, 1.45f), 1.3f * h, -50.0f, -20.0f, 5.0f, 0.6f);

    ghostAura (g, P (0.06f, 0.12f), 0.16f * w, 0.22f);
    ghostAura (g, P (0.92f, 0.22f), 0.26f * w, 0.3f);

    // Tail lengths scale with h, while widths and curls scale with w, as the table's comment says.
    for (const auto& t : stormTails)
        ghostTail (g, P (t.fx, t.fy), t.length * h, t.width * w, t.curl * w, t.phase);

    // The left bolt is mirrored. The right bolt's tip at x + 0.885 w, just above G.base, shares
    // its x with the impact star further down, so the two must move together.
    bolt (g, cartoonBolt (P (0.08f, 0.18f), P (0.05f, 0.56f), 0.095f * w, true, 2.0f), 0.6f, 2.0f);
    bolt (g, cartoonBolt (P (0.905f, 0.24f), { x + 0.885f * w, G.base - 2.0f }, 0.15f * w, false, 3.0f), 1.0f, 3.0f);

    // Clouds come after the bolts, so they cover the bolt roots. Only the large right cloud passes
    // shaded = true, and only the third is lit.
    stormCloud (g, P (0.04f, 0.1f), 0.2f * w, false, 7.0f, false);
    stormCloud (g, P (0.99f, 0.1f), 0.36f * w, false, 8.0f, true);
    stormCloud (g, P (0.9f, 0.25f), 0.27f * w, true, 2.0f, false);

    {
        // Face of the large ghost. Lids of −0.4 and +0.4 slant the two lid lines towards each
        // other, and look −0.8 shifts both pupils left.
        const auto ex = x + 0.925f * w;
        const auto ey = y + 0.2f * h;
        ghostEye (g, { ex - 0.035f * w, ey }, 0.019f * w, 0.024f * w, -0.8f, -0.4f, 21.0f);
        ghostEye (g, { ex + 0.03f * w, ey - 0.002f * w }, 0.019f * w, 0.024f * w, -0.8f, 0.4f, 22.0f);
        ghostGrin (g, { ex - 0.002f * w, ey + 0.047f * w }, 0.09f * w, 23.0f);
    }

    {
        // Face of the small ghost. Lid 0 sends both eyes down ghostEye's open branch, and look 0.9
        // shifts the pupils right.
        const auto sx = x + 0.075f * w;
        const auto sy = y + 0.085f * h;
        ghostEye (g, { sx - 0.022f * w, sy }, 0.013f * w, 0.016f * w, 0.9f, 0.0f, 24.0f);
        ghostEye (g, { sx + 0.02f * w, sy }, 0.013f * w, 0.016f * w, 0.9f, 0.0f, 25.0f);

        juce::Path mouth;
        mouth.addEllipse (sx - 0.006f * w, sy + 0.026f * w, 0.012f * w, 0.015f * w);
        g.setColour (juce::Colour (0xFF160F24));
        g.fillPath (mouth);
        inkP (g, mouth, 1.6f, 26.0f, 0.1f);
    }

    // Drawn after the sky figures and before the impact star, so the star stays on top of whatever
    // the ground paints.
    paintDarkGround (g, G);

    impact (g, { x + 0.885f * w, G.base - 8.0f }, 14.0f, 0.9f);

    for (const auto& s : stormSparkles)
        sparkle (g, P (s.fx, s.fy), s.size, juce::Colour (0xFFFFE27A), s.phase);
}

//==============================================================================
void VuView::ghostAura (juce::Graphics& g, juce::Point<float> c, float r, float a) const
{
    // A purple-free wording aside, this is fillRadialDisc with one fixed colour; r sets the fade
    // radius and a the centre alpha.
    fillRadialDisc (g, c, r, juce::Colour (0xFF9A6BFF), a);
}

void VuView::ghostTail (juce::Graphics& g, juce::Point<float> p, float L, float b, float k, float phase) const
{
    // Two cubic curves make one closed shape. The first runs down the left side to the tip at (p.x
    // + k, p.y + L), and the second returns up the right side to the top, which is b wide. k bends
    // the tip sideways; the third tail's curl of +0.02 w bends it right.
    juce::Path tail;
    tail.startNewSubPath (p.x - 0.5f * b, p.y);
    tail.cubicTo (p.x - 0.55f * b, p.y + 0.45f * L,
                  p.x + 0.2f * k - 0.2f * b, p.y + 0.7f * L,
                  p.x + k, p.y + L);
    tail.cubicTo (p.x + 0.35f * k + 0.15f * b, p.y + 0.62f * L,
                  p.x + 0.6f * b, p.y + 0.4f * L,
                  p.x + 0.5f * b, p.y);
    tail.closeSubPath();

    // Inked before filling: the fill eats the inner half of the line and leaves a crisp edge.
    inkP (g, tail, 4.0f, phase, 0.3f);

    // The gradient runs from the tail's top to its tip, L below.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xFF3B3752), p.x, p.y,
                                             juce::Colour (0xFF6D58A8).withAlpha (0.85f), p.x, p.y + L, false));
    g.fillPath (tail);
    // Drawn after the fill, so it lies over the filled tail.
    crescent (g, tail, -3.0f, 0.0f, juce::Colour (0xFF9A6BFF).withAlpha (0.45f));
}

void VuView::ghostEye (juce::Graphics& g, juce::Point<float> c, float rx, float ry,
                       float look, float lid, float phase) const
{
    // The pupil's centre sits 0.4 rx × look from c (0.45 in the lidded branch). Example: look 0.9
    // moves it 0.36 rx to the right.
    const juce::Rectangle<float> eyeBounds (c.x - rx, c.y - ry, 2.0f * rx, 2.0f * ry);
    juce::Path eye;
    eye.addEllipse (eyeBounds);

    const juce::Colour pupil (0xFF1B1030);

    // An open eye needs no clip: white, pupil, highlight, then the outline.
    if (lid == 0.0f)
    {
        g.setColour (juce::Colours::white);
        g.fillPath (eye);
        g.setColour (pupil);
        g.fillEllipse (c.x + 0.4f * rx * look - 0.5f * rx, c.y - 0.35f * ry, rx, 1.1f * ry);
        g.setColour (juce::Colours::white);
        g.fillEllipse (c.x + 0.4f * rx * look - 0.28f * rx, c.y - 0.2f * ry, 0.36f * rx, 0.36f * rx);
        inkP (g, eye, 2.0f, phase, 0.15f);
        return;
    }

    // The region above the lid line. Its lower edge runs from c.y − ry (0.2 − lid) on the left to
    // c.y − ry (0.2 + lid) on the right. Example: lid −0.4 gives −0.6 ry on the left and +0.2 ry
    // on the right, so the line falls towards the right.
    juce::Path lidRegion;
    lidRegion.startNewSubPath (c.x - 1.5f * rx, c.y - 1.5f * ry);
    lidRegion.lineTo (c.x + 1.5f * rx, c.y - 1.5f * ry);
    lidRegion.lineTo (c.x + 1.5f * rx, c.y - ry * (0.2f + lid));
    lidRegion.lineTo (c.x - 1.5f * rx, c.y - ry * (0.2f - lid));
    lidRegion.closeSubPath();

    juce::Path belowLid;
    belowLid.addRectangle (eyeBounds.expanded (4.0f));
    belowLid.addPath (lidRegion);
    // With even-odd filling, the part of lidRegion inside the rectangle becomes a hole, so the
    // clip keeps only the eye below the lid line.
    belowLid.setUsingNonZeroWinding (false);

    // The saved state lasts to the end of the function, so the lid stroke below is clipped as
    // well.
    juce::Graphics::ScopedSaveState clip (g);
    g.reduceClipRegion (belowLid, juce::AffineTransform());

    g.setColour (juce::Colours::white);
    g.fillPath (eye);
    g.setColour (pupil);
    g.fillEllipse (c.x + 0.45f * rx * look - 0.55f * rx, c.y - 0.25f * ry, 1.1f * rx, 1.2f * ry);
    g.setColour (juce::Colours::white);
    g.fillEllipse (c.x + 0.45f * rx * look - 0.3f * rx, c.y - 0.05f * ry, 0.35f * rx, 0.35f * rx);
    inkP (g, eye, 2.2f, phase, 0.15f);

    // The line spans 1.15 rx on each side, with its slope also scaled by 1.15.
    juce::Path lidLine;
    lidLine.startNewSubPath (c.x - 1.15f * rx, c.y - ry * (0.2f - 1.15f * lid));
    lidLine.lineTo (c.x + 1.15f * rx, c.y - ry * (0.2f + 1.15f * lid));
    g.setColour (juce::Colour (0xFF0B0A10));
    g.strokePath (lidLine, roundStroke (3.0f));
}

void VuView::ghostGrin (juce::Graphics& g, juce::Point<float> c, float s, float phase) const
{
    juce::Path mouth;
    // Two quadratic curves meet at both corners: an upper lip that dips slightly and a deeper
    // lower curve, which together form a lopsided grin of width s.
    mouth.startNewSubPath (c.x - 0.5f * s, c.y - 0.08f * s);
    mouth.quadraticTo (c.x, c.y + 0.1f * s, c.x + 0.5f * s, c.y - 0.14f * s);
    mouth.quadraticTo (c.x + 0.05f * s, c.y + 0.48f * s, c.x - 0.5f * s, c.y - 0.08f * s);
    mouth.closeSubPath();

    g.setColour (juce::Colour (0xFF2A1440));
    g.fillPath (mouth);

    {
        // The tongue ellipse reaches past the mouth's lower edge, so the clip trims it to the
        // mouth.
        juce::Graphics::ScopedSaveState clip (g);
        g.reduceClipRegion (mouth, juce::AffineTransform());
        g.setColour (juce::Colour (0xFFE0588E));
        g.fillEllipse (c.x - 0.08f * s, c.y + 0.12f * s, 0.3f * s, 0.2f * s);
    }

    // The fang is drawn after the clip has been restored and before the ink, so the outline covers
    // its upper edge.
    juce::Path fang;
    fang.addTriangle (c.x - 0.28f * s, c.y - 0.02f * s,
                      c.x - 0.14f * s, c.y + 0.03f * s,
                      c.x - 0.22f * s, c.y + 0.15f * s);
    g.setColour (juce::Colours::white);
    g.fillPath (fang);

    inkP (g, mouth, 2.4f, phase, 0.15f);
}

void VuView::impact (juce::Graphics& g, juce::Point<float> c, float s, float phase) const
{
    const juce::Colour warm (0xFFFFE45C);
    g.setGradientFill (juce::ColourGradient (warm.withAlpha (0.55f), c,
                                             warm.withAlpha (0.0f), c.translated (2.4f * s, 0.0f), true));
    // The ellipse is 4.8 s by 2.4 s while the gradient fades over 2.4 s, so the glow fades fully
    // at the side ends and only halfway at the top and bottom. Example: s 14 gives 67.2 by 33.6
    // px.
    g.fillEllipse (c.x - 2.4f * s, c.y - 1.2f * s, 4.8f * s, 2.4f * s);

    juce::Path star;
    // Seven points, inner radius 0.35 s and outer radius s. phase rotates the star and also sets
    // the ink's phase.
    star.addStar (c, 7, 0.35f * s, s, phase);
    star = star.createPathWithRoundedCorners (0.08f * s);

    g.setColour (juce::Colour (0xFFFFF3B0));
    g.fillPath (star);
    inkP (g, star, 1.4f, phase, 0.15f);
}

} // namespace cardui
