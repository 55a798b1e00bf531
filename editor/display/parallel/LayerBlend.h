#pragma once

#include <juce_graphics/juce_graphics.h>

namespace editorui
{

    /** Blends `count` layer pixels (ARGB, one after another from `src`) over as many ARGB pixels exactly as the software renderer's
        PixelARGB::blend (src, extraAlpha) does, on the widest vector unit the machine has.
        `extraAlpha` runs from 1 to 256; 256 is the plain blend. */
    void blendLayerRun (juce::uint8* dest, const juce::uint8* src, int count, juce::uint32 extraAlpha);

} // namespace editorui
