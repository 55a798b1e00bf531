#pragma once

#include "editor/display/FramePen.h"
#include "editor/display/SpirrowArt.h"
#include "editor/display/plot/PlotOverlays.h"
#include "editor/display/swirls/SwirlGroup.h"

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
    /** One whole frame; the display's paintLive draws it fast. */
    void paintFrame (juce::Graphics& g, SpirrowArt& display, FrameDrawing drawing);

    //==============================================================================
    // The frame's layers, bottom first. The frame draws them in the order of its plan; the
    // work handed to the display's workers draws or prepares some of them ahead.

    /** Light rays fanning out from behind the main swirl. */
    void drawRays (Pen& pen, const FrameValues& v);

    /** The silhouette of the spectrum as the frame's analysis left it. */
    void drawSpectrum (juce::Graphics& g, const SpirrowArt& display, const PlotFrame& plot);

    /** Strokes drifting through the band; for a Pen or a RecordedPen. */
    template <typename PenType>
    void drawStreaks (PenType& pen, const FrameValues& v);

    /** The two stereo ghosts, each a group of its own, left one first. */
    std::array<SwirlGroup, 2> ghostGroups (const FrameValues& v);

    /** Arcs expanding from the swirl with feedback; for a Pen or a RecordedPen. */
    template <typename PenType>
    void drawRings (PenType& pen, const FrameValues& v);

    /** The main swirl with the smaller one behind it, in one group. */
    SwirlGroup mainGroup (const FrameValues& v);

    /** A group's swirls into whatever layer g draws into: fast, or as written. */
    void drawWaves (juce::Graphics& g, const SpirrowArt& display, const SwirlGroup& group, bool fast);

    /** A group in its own transparency layer, drawn in its turn. */
    void drawGroup (Pen& pen, const SpirrowArt& display, const SwirlGroup& group);

    /** Ripples round the flag and a hint, where an empty chain leaves nothing to swirl. */
    void drawEmptyChain (juce::Graphics& g, const FrameValues& v);

    //==============================================================================
    /** Key of a decorative quantity of the frame's own layers, from the quantity's number. */
    constexpr std::uint32_t frameSalt (std::uint32_t number) noexcept { return number * 0xAC564B05u; }

} // namespace editorui
