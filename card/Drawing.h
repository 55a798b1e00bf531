#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace cardui
{

/** The card's text face ("Gill Sans") at a height in logical pixels, in one of the
    styles "Regular", "Italic", "SemiBold", "SemiBold Italic", "Bold" or "Bold Italic".
    Where the system lacks Gill Sans, an installed look-alike stands in, with each
    style mapped to the nearest one it has. */
juce::Font gill (float size, const char* style);

/** The meter scale's face ("Arial Rounded MT Bold"), or an installed rounded
    stand-in, at a height in logical pixels. */
juce::Font rounded (float size);

/** Fills, inside the shape, the band that a copy of the shape moved by (dx, dy)
    leaves uncovered: a rim shading on the side away from the shift. Leaves the
    graphics state as it found it. */
void crescent (juce::Graphics& g, const juce::Path& shape, float dx, float dy, const juce::FillType& fill);

/** The holographic rainbow of the meter faces: a linear gradient whose ten stops
    move together with the phase (one turn per unit), optionally split into bands
    by transparent stops. */
juce::ColourGradient holo (juce::Point<float> start, juce::Point<float> end, float alpha, bool striped, float phase);

/** A copy of the outline with its points pushed sideways by a slowly varying amount,
    so a stroke along it looks drawn by hand. */
juce::Path wobble (const juce::Path& shape, float amplitude, float phase);

} // namespace cardui
