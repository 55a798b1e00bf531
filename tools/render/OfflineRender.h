#pragma once

#include "render/RenderOptions.h"

namespace render
{
    /** Loads the bundle, renders the input through it and writes the output file.
        The file appears only when everything worked: it is written beside the target
        under a temporary name and renamed at the end.
    */
    juce::Result renderOffline (const RenderOptions& options);
}
