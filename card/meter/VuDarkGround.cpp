/*
 * Builds the hill outline shared by the dark faces and paints it. The top edge is two cubic curves
 * a few units around G.base, while the sides and bottom run 10 units past the bounds. The painter
 * fills the outline in one colour, then hands it to crescent with a holo gradient across the full
 * width.
 */
#include "card/meter/VuDarkGround.h"

#include "card/Drawing.h"

namespace cardui
{

juce::Path darkGroundPath (const VuView::Geo& G)
{
    const auto x = G.bounds.getX();
    const auto w = G.bounds.getWidth();
    const auto bottom = G.bounds.getBottom();
    const auto base = G.base;

    juce::Path ground;
    ground.startNewSubPath (x - 10.0f, base - 4.0f);
    ground.cubicTo (x + 0.2f * w, base - 24.0f, x + 0.36f * w, base - 6.0f, x + 0.5f * w, base - 5.0f);
    ground.cubicTo (x + 0.66f * w, base - 4.0f, x + 0.82f * w, base - 18.0f, x + w + 10.0f, base + 2.0f);
    ground.lineTo (x + w + 10.0f, bottom + 10.0f);
    ground.lineTo (x - 10.0f, bottom + 10.0f);
    ground.closeSubPath();
    return ground;
}

void paintDarkGround (juce::Graphics& g, const VuView::Geo& G)
{
    const auto x = G.bounds.getX();
    const auto w = G.bounds.getWidth();
    const auto ground = darkGroundPath (G);

    g.setColour (juce::Colour (0xFF08070C));
    g.fillPath (ground);
    crescent (g, ground, 0.0f, 2.5f,
              juce::FillType (holo ({ x, G.base }, { x + w, G.base }, 0.95f, false, 0.3f)));
}

} // namespace cardui
