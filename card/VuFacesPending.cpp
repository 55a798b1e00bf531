#include "card/VuView.h"

// The faces are not drawn yet: the meter shows its window and scale over a
// bare background until they are.
namespace cardui
{

void VuView::paintNight (juce::Graphics&, const Geo&) const {}
void VuView::paintSteel (juce::Graphics&, const Geo&) const {}
void VuView::paintStorm (juce::Graphics&, const Geo&) const {}

} // namespace cardui
