/*
 * Defines the swirl methods so that drawWave paints nothing and crest always returns zero.
 */
#include "editor/display/SpirrowArt.h"

namespace editorui
{

void SpirrowArt::drawWave (juce::Graphics&, const Swirl&, const Palette&, bool) const
{
}

float SpirrowArt::crest (const Swirl&, float) const
{
    return 0.0f;
}

} // namespace editorui
