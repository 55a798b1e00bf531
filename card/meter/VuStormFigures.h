#pragma once

#include <juce_graphics/juce_graphics.h>

namespace cardui
{

/** The generator seed behind a storm cloud's jitter: seed × 100, truncated towards zero, plus 3. */
juce::int64 stormCloudSeed (float seed) noexcept;

/** The generator seed behind a bolt's zig-zag: seed × 1000, truncated towards zero, plus 11. */
juce::int64 cartoonBoltSeed (float seed) noexcept;

/** The bounding squares of a storm cloud's eight circles about c, in the order they are
    generated: the lower row of four, the middle row of three, then the top one. */
juce::Array<juce::Rectangle<float>> stormCloudCircles (juce::Point<float> c, float S, float seed);

} // namespace cardui
