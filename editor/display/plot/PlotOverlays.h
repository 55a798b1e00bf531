#pragma once

#include "editor/model/ChainModel.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace editorui
{

    //==============================================================================
    /**
        The values of one display frame that the plot overlays share, read once at the
        frame's start. Positions are the display's logical pixels.
    */
    struct PlotFrame
    {
        float left = 0.0f;
        float top = 0.0f;
        float width = 0.0f;
        float height = 0.0f;

        ChainSettings chain;

        /** The chain spreads its stages over a band (its stage list is not empty). */
        bool bandMode = false;

        /** The "frequency" parameter's normalised value, and the flag's x for it. */
        float n = 0.0f;
        float flagX = 0.0f;

        /** The band's edges on the frequency axis. */
        float xLow = 0.0f;
        float xHigh = 0.0f;

        /** The display's animation time in seconds. */
        float clock = 0.0f;

        float right() const noexcept { return left + width; }
        float bottom() const noexcept { return top + height; }
    };

    /** The frame values for a display with these local bounds: the plot is the bounds less
        30 on the left, 36 on the right, 22 at the top and 18 at the bottom. */
    PlotFrame makePlotFrame (juce::Rectangle<int> localBounds, ChainSettings chain, float frequencyValue, float clock);

    /** The display's ink for lines and texts. */
    constexpr juce::uint32 displayInk = 0xFF15304B;

    //==============================================================================
    /** Frequency axis: logarithmic, 20 Hz at the plot's left edge, 20 kHz at its right. */
    float frequencyToX (const PlotFrame& frame, double hz);

    /** Delay axis: logarithmic in (ms + 1), 0 ms on the bottom edge, 16 s and more on the top. */
    float delayToY (const PlotFrame& frame, double ms);

    /** The whole pixel that a grid or edge line at this position is drawn on (ties to even). */
    int wholePixel (float position) noexcept;

    //==============================================================================
    /** The spectrum as a band mirrored about the plot's middle, from the 160 heights (0 to 1);
        nothing when every height is 0.01 or less. */
    void drawSilhouette (juce::Graphics& g, const PlotFrame& frame, const float* heights);

    /** The band's tint, at least one pixel wide. Band mode only. */
    void drawBandFill (juce::Graphics& g, const PlotFrame& frame);

    /** Faint lines at 100 Hz, 1 kHz and 10 kHz and at 1 ms, 10 ms, 0.1 s and 1 s, each with
        its label under or right of the plot. */
    void drawGrids (juce::Graphics& g, const PlotFrame& frame);

    /** The curve's points: the modelled chain's group delay, in ms, at 181 frequencies
        spaced evenly on the frequency axis from 20 Hz to 20 kHz. */
    using DelayCurve = std::array<double, 181>;

    DelayCurve delayCurveOf (const PlotFrame& frame);

    /** The curve's shapes: the tinted area under it, and the outlines its wide white line
        and narrow ink line fill, stroked for a context of this physical pixel scale. */
    struct DelayCurveShapes
    {
        juce::Path area;
        juce::Path wideLine;
        juce::Path narrowLine;
        float pixelScale = 1.0f;
    };

    DelayCurveShapes delayCurveShapesOf (const PlotFrame& frame, float pixelScale);

    /** The modelled chain's group delay over frequency, as a tinted area and a line. */
    void drawDelayCurve (juce::Graphics& g, const PlotFrame& frame);

    /** The same, from shapes worked out beforehand for the context's pixel scale. */
    void drawDelayCurve (juce::Graphics& g, const PlotFrame& frame, const DelayCurveShapes& shapes);

    /** Where the band's high edge is drawn: never less than a pixel right of the low one. */
    float highEdgeX (const PlotFrame& frame) noexcept;

    /** Both band edges as lines with their frequency tags. Band mode only. */
    void drawBandEdges (juce::Graphics& g, const PlotFrame& frame);

    /** The box of a band edge's tag for a text this wide, beside the edge line (left of it
        when `left`) and kept inside the plot. */
    juce::Rectangle<float> edgeLabelBox (const PlotFrame& frame, float textWidth, float edgeX, bool left) noexcept;

    /** One band edge's frequency tag, in the graphics context's current font. */
    void edgeLabel (juce::Graphics& g, const PlotFrame& frame, double hz, float edgeX, bool left);

    /** True when the flag stands so near the plot's right edge that its cloth and tag turn left. */
    bool flagTurnsLeft (const PlotFrame& frame) noexcept;

    /** The flag's value tag box for a text this wide. */
    juce::Rectangle<float> flagTagBox (const PlotFrame& frame, float textWidth) noexcept;

    /** The draggable flag: dashed pole, waving cloth, value tag and knob. The tag's text
        comes from the parameter's value as it is now. */
    void drawFrequencyFlag (juce::Graphics& g, const PlotFrame& frame, const juce::AudioProcessorParameter& frequency);

} // namespace editorui
