#pragma once

#include "editor/display/SpirrowArt.h"

namespace editorui
{

    /** SpirrowArt::drawWave with every layer drawn as written: one plain fill or stroke per
        shape, straight into the context. The display draws the same pixels for less work;
        this is what its drawing is held to. `clock` is the display's animation time. */
    void drawSwirlAsWritten (juce::Graphics& g, const SpirrowArt::Swirl& swirl, const SpirrowArt::Palette& palette,
                             bool spray, float clock);

} // namespace editorui
