#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace controltest
{

//==============================================================================
/** Collects every area a component and its children mark dirty, in the component's own
    coordinates, as a window would before painting them. Set it as the component's
    cached image, which then owns it. */
struct DirtyAreas final : public juce::CachedComponentImage
{
    void paint (juce::Graphics&) override {}
    bool invalidateAll() override { return true; }
    bool invalidate (const juce::Rectangle<int>& area) override
    {
        areas.add (area);
        return true;
    }
    void releaseResources() override {}

    juce::RectangleList<int> areas;
};

} // namespace controltest
