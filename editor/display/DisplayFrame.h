#pragma once

#include "editor/display/plot/PlotOverlays.h"
#include "editor/display/SpirrowArt.h"

#include <array>
#include <cstdint>

namespace editorui
{

    //==============================================================================
    /**
        What one frame of the dispersion display reads before it draws anything: the
        parameters once, the plot and chain derived from them, and the main swirl that
        every decorative layer is placed around. Nothing of it outlives the frame.
    */
    struct FrameValues
    {
        /** Plot rectangle, chain settings, band mode, n, flag x, band edge x's and the clock. */
        PlotFrame plot;

        /** Normalised amount, pinch, spread, mix and frequency (0 to 1). */
        float a = 0.0f;
        float p = 0.0f;
        float s = 0.0f;
        float m = 0.0f;
        float n = 0.0f;

        /** Feedback as a signed fraction, -1 to 1. */
        float f = 0.0f;

        /** Opacity of every decorative layer: a dry mix still shows the swirl faintly. */
        float alpha = 1.0f;

        /** The component's width, which the light rays reach beyond. */
        float componentWidth = 0.0f;

        SpirrowArt::Swirl swirl;

        bool hasStages() const noexcept { return plot.chain.stages >= 1; }
    };

    /** The main swirl over this plot: on the flag, or centred in the band and widened to it. */
    SpirrowArt::Swirl mainSwirlFor (const PlotFrame& plot, float amount, float pinch, float feedback);

    /** Reads the display's parameters, processor and clock once. */
    FrameValues frameValuesOf (const SpirrowArt& display);

    //==============================================================================
    /** The layers of one frame; a frame draws a subset of them, always in this order. */
    enum class FrameLayer
    {
        rays,
        spectrum,
        bandFill,
        grids,
        streaks,
        ghosts,
        rings,
        swirls,
        emptyChain,
        delayCurve,
        bandEdges,
        flag
    };

    /** The layers a frame with these values draws, bottom first. */
    struct FramePlan
    {
        std::array<FrameLayer, 12> layers{};
        int count = 0;

        const FrameLayer* begin() const noexcept { return layers.data(); }
        const FrameLayer* end() const noexcept { return layers.data() + count; }
        bool contains (FrameLayer layer) const noexcept;
    };

    FramePlan framePlanOf (const FrameValues& values) noexcept;

    //==============================================================================
    /** How a frame reaches the pixels. As written, every shape is one plain fill or stroke
        into the whole clip and each swirl group's transparency layer covers the whole display.
        Fast gives exactly the same pixels for much less work: shapes cost only the rows they
        touch, fully transparent ones are skipped and the swirl groups' layers stop at what
        their swirls reach. The display paints the fast way. */
    enum class FrameDrawing
    {
        asWritten,
        fast
    };

    /** One whole frame; the display's paintLive draws it fast. */
    void paintFrame (juce::Graphics& g, SpirrowArt& display, FrameDrawing drawing);

    //==============================================================================
    /** Key of a decorative quantity of the frame's own layers, from the quantity's number. */
    constexpr std::uint32_t frameSalt (std::uint32_t number) noexcept { return number * 0xAC564B05u; }

} // namespace editorui
