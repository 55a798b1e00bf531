#pragma once

#include "card/meter/VuView.h"

namespace cardui
{

/** Where the night face hangs its moon. */
struct NightMoon
{
    juce::Point<float> centre;
    float radius = 0.0f;

    float glowRadius() const noexcept   { return 2.1f * radius; }
};

NightMoon nightMoonFor (const VuView::Geo& G) noexcept;

} // namespace cardui
