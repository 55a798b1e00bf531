/*
 * Draws the round energy icons. Each disc is coloured by discColour, sits on a small drop shadow,
 * gets a radial highlight and a thin outline, and carries one glyph picked by the energy.
 * GlyphSpace lets each glyph helper give its shape in units of the radius about the centre, so one
 * set of numbers serves any icon size. drawEnergy paints the disc, builds the GlyphSpace from the
 * centre and radius, and switches to the glyph helper.
 */
#include "EnergyIcons.h"

namespace cardui
{

namespace
{
    // plain, and any value outside the seven enumerators, falls through to the light colour after
    // the switch.
    juce::Colour discColour (Energy energy)
    {
        switch (energy)
        {
            case Energy::grey:   return juce::Colour (0xFF8C97A2);
            case Energy::dark:   return juce::Colour (0xFF2F2D38);
            case Energy::red:    return juce::Colour (0xFFE2432A);
            case Energy::blue:   return juce::Colour (0xFF3A9BE6);
            case Energy::yellow: return juce::Colour (0xFFF5C518);
            case Energy::purple: return juce::Colour (0xFFA55FD2);
            case Energy::plain:  break;
        }

        return juce::Colour (0xFFF4F2EC);
    }

    /** Maps glyph coordinates, given in units of the radius about the centre, to the graphics. */
    struct GlyphSpace
    {
        // r is the radius in graphics units; glyph coordinates of plus or minus 1 reach the disc's
        // rim.
        float cx, cy, r;

        // Example: with centre (50, 40) and r 10, the point (0.5, -0.2) maps to (55, 38).
        juce::Point<float> operator() (float x, float y) const noexcept { return { cx + x * r, cy + y * r }; }

        // Square bounds for a circle whose centre and radius are in glyph units. With centre (50,
        // 40) and r 10, circle (0, 0, 0.52) gives (44.8, 34.8, 10.4, 10.4).
        juce::Rectangle<float> circle (float x, float y, float radius) const noexcept
        {
            return { cx + (x - radius) * r, cy + (y - radius) * r, 2.0f * radius * r, 2.0f * radius * r };
        }
    };

    void drawStar (juce::Graphics& g, const GlyphSpace& at)
    {
        juce::Path star;
        // Six points, with the inner radius 0.28 and the outer radius 0.72 of the disc.
        star.addStar (at (0.0f, 0.0f), 6, 0.28f * at.r, 0.72f * at.r, 0.0f);
        g.setColour (juce::Colour (0xFF4A4A48));
        g.fillPath (star);
    }

    void drawHexagonRing (juce::Graphics& g, const GlyphSpace& at)
    {
        g.setColour (juce::Colours::white);

        juce::Path hexagon;
        // Turned by a sixth of pi, with a stroke 0.16 radii wide; the filled triangle inside it is
        // 0.34 radii to its corners.
        hexagon.addPolygon (at (0.0f, 0.0f), 6, 0.66f * at.r, juce::MathConstants<float>::pi / 6.0f);
        g.strokePath (hexagon, juce::PathStrokeType (0.16f * at.r));

        juce::Path triangle;
        triangle.addPolygon (at (0.0f, 0.0f), 3, 0.34f * at.r, 0.0f);
        g.fillPath (triangle);
    }

    void drawMoon (juce::Graphics& g, const GlyphSpace& at)
    {
        g.setColour (juce::Colour (0xFFF0EEF5));
        g.fillEllipse (at.circle (0.0f, 0.0f, 0.52f));

        g.setColour (juce::Colour (0xFF2F2D38));
        // This second disc has diameter 0.98r and is centred at (0.19, -0.13) in glyph units. It
        // covers the upper right of the light disc and leaves a crescent toward the lower left.
        // Its colour equals the dark energy's disc colour, so the cover blends into the disc.
        g.fillEllipse (at.cx - 0.3f * at.r, at.cy - 0.62f * at.r, 0.98f * at.r, 0.98f * at.r);
    }

    void drawFlame (juce::Graphics& g, const GlyphSpace& at)
    {
        juce::Path flame;
        flame.startNewSubPath (at (0.0f, -0.62f));
        flame.cubicTo (at (0.55f, -0.1f), at (0.5f, 0.55f), at (0.0f, 0.6f));
        flame.cubicTo (at (-0.5f, 0.55f), at (-0.55f, 0.0f), at (0.0f, -0.62f));

        g.setColour (juce::Colours::white);
        g.fillPath (flame);
    }

    void drawDrop (juce::Graphics& g, const GlyphSpace& at)
    {
        juce::Path drop;
        // Four cubics mirrored about the vertical axis: a point at the top and a round base at
        // 0.66 below the centre.
        drop.startNewSubPath (at (0.0f, -0.66f));
        drop.cubicTo (at (0.2f, -0.3f), at (0.5f, -0.05f), at (0.5f, 0.2f));
        drop.cubicTo (at (0.5f, 0.5f), at (0.26f, 0.66f), at (0.0f, 0.66f));
        drop.cubicTo (at (-0.26f, 0.66f), at (-0.5f, 0.5f), at (-0.5f, 0.2f));
        drop.cubicTo (at (-0.5f, -0.05f), at (-0.2f, -0.3f), at (0.0f, -0.66f));
        drop.closeSubPath();

        g.setColour (juce::Colours::white);
        g.fillPath (drop);
    }

    void drawBolt (juce::Graphics& g, const GlyphSpace& at)
    {
        juce::Path bolt;
        // A six-corner zigzag, closed back to its first point.
        bolt.startNewSubPath (at (0.18f, -0.66f));
        bolt.lineTo (at (-0.38f, 0.08f));
        bolt.lineTo (at (-0.02f, 0.08f));
        bolt.lineTo (at (-0.2f, 0.66f));
        bolt.lineTo (at (0.4f, -0.14f));
        bolt.lineTo (at (0.04f, -0.14f));
        bolt.closeSubPath();

        g.setColour (juce::Colour (0xFF1B1A20));
        g.fillPath (bolt);
    }

    void drawEye (juce::Graphics& g, const GlyphSpace& at)
    {
        juce::Path white;
        // Two quadratic arcs make a lens 1.36 radii wide. The iris (radius 0.27) and the pupil
        // (radius 0.11) are then filled at the centre.
        white.startNewSubPath (at (-0.68f, 0.0f));
        white.quadraticTo (at (0.0f, -0.62f), at (0.68f, 0.0f));
        white.quadraticTo (at (0.0f, 0.62f), at (-0.68f, 0.0f));
        white.closeSubPath();

        g.setColour (juce::Colours::white);
        g.fillPath (white);

        g.setColour (juce::Colour (0xFF6A2F96));
        g.fillEllipse (at.circle (0.0f, 0.0f, 0.27f));

        g.setColour (juce::Colour (0xFF1D1027));
        g.fillEllipse (at.circle (0.0f, 0.0f, 0.11f));
    }
}

//==============================================================================
void drawEnergy (juce::Graphics& g, juce::Point<float> centre, float radius, Energy energy)
{
    const auto cx = centre.x, cy = centre.y, r = radius;
    const juce::Rectangle<float> disc (cx - r, cy - r, 2.0f * r, 2.0f * r);

    // The shadow is the disc drawn one unit lower at 35% black; that offset does not grow with the
    // radius.
    g.setColour (juce::Colours::black.withAlpha (0.35f));
    g.fillEllipse (disc.translated (0.0f, 1.0f));

    const auto colour = discColour (energy);
    // A radial gradient, since the last argument is true, with the bright colour at (-0.5r,
    // -0.6r). It reaches the darker colour at the distance to (r, r), about 2.19 radii, so the
    // highlight sits upper left.
    g.setGradientFill (juce::ColourGradient (colour.brighter (0.35f), cx - 0.5f * r, cy - 0.6f * r,
                                             colour.darker (0.25f), cx + r, cy + r, true));
    g.fillEllipse (disc);

    g.setColour (juce::Colours::black.withAlpha (0.45f));
    g.drawEllipse (disc, 0.7f);

    const GlyphSpace at { cx, cy, r };

    // The seven cases cover every enumerator; any other value leaves the disc without a glyph.
    switch (energy)
    {
        case Energy::plain:  drawStar (g, at);        break;
        case Energy::grey:   drawHexagonRing (g, at); break;
        case Energy::dark:   drawMoon (g, at);        break;
        case Energy::red:    drawFlame (g, at);       break;
        case Energy::blue:   drawDrop (g, at);        break;
        case Energy::yellow: drawBolt (g, at);        break;
        case Energy::purple: drawEye (g, at);         break;
    }
}

} // namespace cardui
