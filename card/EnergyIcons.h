#pragma once

#include "CardSpec.h"

namespace cardui
{

/** Draws the round icon of an energy: a shaded disc with its glyph. Only the disc
    and glyph scale with the radius; the shadow's 1-pixel drop and the 0.7-pixel
    outline do not. Leaves the graphics context's colour at whatever it used last. */
void drawEnergy (juce::Graphics& g, juce::Point<float> centre, float radius, Energy energy);

} // namespace cardui
