#pragma once

#include "card/meter/VuView.h"

namespace cardui
{

/** The black hillside with a rainbow crest that the night and storm faces share. */
juce::Path darkGroundPath (const VuView::Geo& G);

/** Fills darkGroundPath and lights its crest; the ground carries no ink line. */
void paintDarkGround (juce::Graphics& g, const VuView::Geo& G);

} // namespace cardui
