#pragma once

#include <juce_core/juce_core.h>

namespace render
{
    /** Reads a whole text as one finite number ("0.8", "-40", "1e-3"); false for anything
        else, including trailing characters, "nan" and "inf".
    */
    bool parseStrictNumber (const juce::String& text, double& value);
}
