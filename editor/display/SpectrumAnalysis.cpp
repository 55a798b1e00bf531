/*
 * Gives SpirrowArt's spectrum update a body that ignores its argument and changes nothing.
 */
#include "editor/display/SpirrowArt.h"

namespace editorui
{

void SpirrowArt::updateSpectrum (double)
{
}

} // namespace editorui
