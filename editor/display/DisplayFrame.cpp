#include "editor/display/SpirrowArt.h"

namespace editorui
{

void SpirrowArt::paintLive (juce::Graphics&)
{
}

} // namespace editorui
