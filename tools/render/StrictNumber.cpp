/*
 * Trims the text, parses it with strtod and accepts it only when every character was consumed and
 * the result is finite.
 */
#include "render/StrictNumber.h"

#include <cmath>
#include <cstdlib>

namespace render
{
    bool parseStrictNumber (const juce::String& text, double& value)
    {
        const auto s = text.trim();

        if (s.isEmpty())
            return false;

        char* end = nullptr;
        value = std::strtod (s.toRawUTF8(), &end);
        return end != nullptr && *end == 0 && std::isfinite (value);
    }
}
