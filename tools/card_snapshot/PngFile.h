#pragma once

#include <juce_graphics/juce_graphics.h>

/** Writes the image as a PNG, replacing any file there; on failure says so on stderr. */
bool writePng (const juce::Image& image, const juce::File& file);
