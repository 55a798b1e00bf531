/*
 * Places the plot's frequencies and delays on logarithmic axes and paints its overlays: spectrum
 * silhouette, band tint, grids, group-delay curve, band edges and frequency flag. makePlotFrame
 * derives every position once, and the drawing functions only read that PlotFrame. The delay curve
 * is split in two. delayCurveShapesOf builds its paths with no graphics context, and
 * drawDelayCurve then fills them, asserting that the shapes were stroked for the context's own
 * pixel scale.
 */
#include "editor/display/plot/PlotOverlays.h"

#include "card/Drawing.h"
#include "editor/model/ValueTexts.h"

#include <algorithm>
#include <cmath>

namespace editorui
{

    namespace
    {
        // Shared by the flag's pole, cloth and knob.
        constexpr juce::uint32 flagPink = 0xFFFF6F86;

        // log10 of 16001: a delay of 16 s reaches the top edge.
        constexpr double delayAxisSpan = 4.204147125212848;

        // How close to the right edge the flag may stand before its cloth and tag would
        // run out of the plot.
        constexpr float flagTurnMargin = 64.0f;

        juce::Colour ink() { return juce::Colour (displayInk); }

        // Measured from laid-out glyphs, counting whitespace, so that tag boxes fit the text as
        // drawn.
        float textWidth (const juce::Font& font, const juce::String& text)
        {
            juce::GlyphArrangement glyphs;
            glyphs.addLineOfText (font, text, 0.0f, 0.0f);
            return glyphs.getBoundingBox (0, -1, true).getWidth();
        }

        struct GridEntry
        {
            double value;
            const char* label;
        };

        // Values are in Hz, matching frequencyToX.
        constexpr GridEntry frequencyGrid[] = { { 100.0, "100" }, { 1000.0, "1k" }, { 10000.0, "10k" } };
        // Values are in ms, matching delayToY.
        constexpr GridEntry delayGrid[] = { { 1.0, "1ms" }, { 10.0, "10ms" }, { 100.0, "0.1s" }, { 1000.0, "1s" } };
    } // namespace

    //==============================================================================
    PlotFrame makePlotFrame (juce::Rectangle<int> localBounds, ChainSettings chain, float frequencyValue, float clock)
    {
        PlotFrame frame;
        const auto left = localBounds.getX() + 30;
        const auto top = localBounds.getY() + 22;
        frame.left = (float) left;
        frame.top = (float) top;
        // For bounds of 0,0 400×200 this gives left 30, top 22, width 334 and height 160.
        frame.width = (float) (localBounds.getRight() - 36 - left);
        frame.height = (float) (localBounds.getBottom() - 18 - top);

        frame.chain = std::move (chain);
        frame.bandMode = ! frame.chain.stageList.empty();
        frame.n = frequencyValue;
        // Linear in the normalised value. This agrees with frequencyToX when the value maps to
        // 20·1000^n Hz, as the flag's tag computes: n = 0.5 gives about 632 Hz, and log10(31.6)/3
        // = 0.5.
        frame.flagX = frame.left + frame.width * frequencyValue;
        frame.xLow = frequencyToX (frame, frame.chain.bandLow);
        frame.xHigh = frequencyToX (frame, frame.chain.bandHigh);
        frame.clock = clock;
        return frame;
    }

    float frequencyToX (const PlotFrame& frame, double hz)
    {
        // 20 kHz gives log10(1000)/3 = 1, the right edge, and 2 kHz lands two thirds of the way
        // across.
        return frame.left + frame.width * (float) (std::log10 (hz / 20.0) / 3.0);
    }

    float delayToY (const PlotFrame& frame, double ms)
    {
        // Written so that a NaN delay counts as none.
        const auto positive = ms > 0.0 ? ms : 0.0;
        // 1 ms gives log10(2)/4.204 ≈ 0.072 of the height, and 1 s gives about 0.714. Delays past
        // 16 s are pinned to the top edge.
        const auto share = std::clamp (std::log10 (positive + 1.0) / delayAxisSpan, 0.0, 1.0);
        return frame.bottom() - frame.height * (float) share;
    }

    int wholePixel (float position) noexcept { return juce::roundToInt (position); }

    //==============================================================================
    void drawSilhouette (juce::Graphics& g, const PlotFrame& frame, const float* heights)
    {
        // `heights` must hold at least this many values.
        constexpr int bins = 160;

        if (std::none_of (heights, heights + bins, [] (float h) { return h > 0.01f; }))
            return;

        const auto middle = frame.top + 0.5f * frame.height;
        // A height of 1 reaches 0.42 of the plot from the middle, leaving 8% clear at each edge.
        const auto reach = 0.42f * frame.height;
        // Bin 0 falls on the left edge and bin 159 on the right.
        const auto xOf = [&] (int b) { return frame.left + frame.width * (float) b / 159.0f; };

        juce::Path band;
        // The top edge runs left to right and the mirrored bottom edge runs back, forming one
        // closed outline.
        band.startNewSubPath (xOf (0), middle - reach * heights[0]);

        for (auto b = 1; b < bins; ++b)
            band.lineTo (xOf (b), middle - reach * heights[b]);

        for (auto b = bins - 1; b >= 0; --b)
            band.lineTo (xOf (b), middle + reach * heights[b]);

        band.closeSubPath();

        g.setColour (juce::Colour (0x243D8CCD));
        g.fillPath (band.createPathWithRoundedCorners (3.0f));
    }

    void drawBandFill (juce::Graphics& g, const PlotFrame& frame)
    {
        if (! frame.bandMode)
            return;

        g.setColour (juce::Colour (0x22FFC94D));
        // Uses highEdgeX, so the tint is still a pixel wide when xHigh is at or left of xLow.
        g.fillRect (juce::Rectangle<float> (frame.xLow, frame.top, highEdgeX (frame) - frame.xLow, frame.height));
    }

    void drawGrids (juce::Graphics& g, const PlotFrame& frame)
    {
        g.setFont (cardui::gill (9.0f, "SemiBold"));

        for (const auto& entry : frequencyGrid)
        {
            const auto x = frequencyToX (frame, entry.value);
            g.setColour (ink().withAlpha (0.08f));
            // Lines are snapped to whole pixels, while the labels stay centred on the exact
            // position.
            g.drawVerticalLine (wholePixel (x), frame.top, frame.bottom());
            g.setColour (ink().withAlpha (0.6f));
            g.drawText (entry.label, juce::Rectangle<float> (x - 15.0f, frame.bottom() + 2.0f, 30.0f, 10.0f),
                        juce::Justification::centred, false);
        }

        for (const auto& entry : delayGrid)
        {
            const auto y = delayToY (frame, entry.value);
            g.setColour (ink().withAlpha (0.08f));
            g.drawHorizontalLine (wholePixel (y), frame.left, frame.right());
            g.setColour (ink().withAlpha (0.6f));
            // The box runs from 3 to 31 px right of the plot, inside the 36 px right margin.
            g.drawText (entry.label, juce::Rectangle<float> (frame.right() + 3.0f, y - 5.0f, 28.0f, 10.0f),
                        juce::Justification::centredLeft, false);
        }
    }

    DelayCurve delayCurveOf (const PlotFrame& frame)
    {
        const auto& chain = frame.chain;
        // Built once and passed to every chainDelayMs call below.
        const auto uniform = makeStage (chain.frequency, chain.q, chain.sampleRate);
        // 180 steps, for the 181 points.
        const auto steps = (int) DelayCurve().size() - 1;
        DelayCurve curve{};

        // With no stages the curve stays all zero and is drawn along the bottom edge.
        if (chain.stages > 0)
        {
            for (auto i = 0; i <= steps; ++i)
            {
                // The modelled sections mean nothing at half the rate and above, so at low
                // rates the curve's top end holds the delay just below it.
                const auto u = (float) i / (float) steps;
                // At a 22050 Hz rate the cap of 10804.5 Hz takes over for u above about 0.91, so
                // the right end of the curve is flat.
                const auto hz = std::min (20.0 * std::pow (1000.0, (double) u), 0.49 * chain.sampleRate);
                curve[(size_t) i] = chainDelayMs (chain, uniform, hz);
            }
        }

        return curve;
    }

    DelayCurveShapes delayCurveShapesOf (const PlotFrame& frame, float pixelScale)
    {
        const auto curve = delayCurveOf (frame);
        const auto steps = (int) curve.size() - 1;

        DelayCurveShapes shapes;
        shapes.pixelScale = pixelScale;

        juce::Path line;
        // The area starts at the bottom-left, follows the curve and closes along the bottom,
        // covering the region under the curve.
        shapes.area.startNewSubPath (frame.left, frame.bottom());

        for (auto i = 0; i <= steps; ++i)
        {
            const auto u = (float) i / (float) steps;
            const auto x = frame.left + frame.width * u;
            const auto y = delayToY (frame, curve[(size_t) i]);
            shapes.area.lineTo (x, y);

            // The line uses the same points but stays open, so its stroke has two rounded ends.
            if (i == 0)
                line.startNewSubPath (x, y);
            else
                line.lineTo (x, y);
        }

        shapes.area.lineTo (frame.right(), frame.bottom());
        shapes.area.closeSubPath();

        // What strokePath fills, stroked ahead.
        const juce::PathStrokeType wide (5.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
        const juce::PathStrokeType narrow (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
        // Passing pixelScale makes the curve's flattening match what strokePath would produce on a
        // context of that scale.
        wide.createStrokedPath (shapes.wideLine, line, {}, pixelScale);
        narrow.createStrokedPath (shapes.narrowLine, line, {}, pixelScale);
        return shapes;
    }

    void drawDelayCurve (juce::Graphics& g, const PlotFrame& frame)
    {
        // Shapes are made with this context's own scale, so the check in the other overload holds.
        drawDelayCurve (g, frame, delayCurveShapesOf (frame, g.getInternalContext().getPhysicalPixelScaleFactor()));
    }

    void drawDelayCurve (juce::Graphics& g, const PlotFrame& frame, const DelayCurveShapes& shapes)
    {
        jassert (shapes.pixelScale == g.getInternalContext().getPhysicalPixelScaleFactor());

        // The gradient spans the plot's full height, whatever the height of the curve.
        g.setGradientFill (juce::ColourGradient (juce::Colour (0x333D8CCD), 0.0f, frame.top, juce::Colour (0x053D8CCD),
                                                 0.0f, frame.bottom(), false));
        g.fillPath (shapes.area);

        g.setColour (juce::Colours::white.withAlpha (0.9f));
        // The wide white outline goes first so that the narrow ink line sits on it as a halo.
        g.fillPath (shapes.wideLine);
        g.setColour (ink());
        g.fillPath (shapes.narrowLine);
    }

    //==============================================================================
    float highEdgeX (const PlotFrame& frame) noexcept { return std::max (frame.xLow + 1.0f, frame.xHigh); }

    void drawBandEdges (juce::Graphics& g, const PlotFrame& frame)
    {
        if (! frame.bandMode)
            return;

        const auto xHigh = highEdgeX (frame);

        g.setColour (juce::Colour (0xCCF0A91E));
        // Lines start 16 px down, below the flag's tag row, which runs from top+1 to top+15.
        g.drawVerticalLine (wholePixel (frame.xLow), frame.top + 16.0f, frame.bottom());
        g.drawVerticalLine (wholePixel (xHigh), frame.top + 16.0f, frame.bottom());

        // Set here because edgeLabel measures its text with the context's current font.
        g.setFont (cardui::gill (9.5f, "Bold"));
        edgeLabel (g, frame, frame.chain.bandLow, frame.xLow, true);
        edgeLabel (g, frame, frame.chain.bandHigh, xHigh, false);
    }

    juce::Rectangle<float> edgeLabelBox (const PlotFrame& frame, float textWidth, float edgeX, bool left) noexcept
    {
        const auto boxWidth = textWidth + 8.0f;
        auto x = left ? edgeX - boxWidth - 2.0f : edgeX + 2.0f;
        // Clamped first at the left edge, then at the right edge, which wins for a box wider than
        // the plot. With edgeX at left+10, a left tag and text 30 wide, the box is 38 wide and x =
        // left−30 is pulled to left.
        x = std::max (x, frame.left);

        if (x + boxWidth > frame.right())
            x = frame.right() - boxWidth;

        return { x, frame.top + 18.0f, boxWidth, 12.0f };
    }

    void edgeLabel (juce::Graphics& g, const PlotFrame& frame, double hz, float edgeX, bool left)
    {
        const auto text = hzText (hz);
        const auto box = edgeLabelBox (frame, textWidth (g.getCurrentFont(), text), edgeX, left);

        g.setColour (juce::Colour (0xF2FFF1C2));
        g.fillRoundedRectangle (box, 6.0f);
        g.setColour (ink());
        g.drawText (text, box, juce::Justification::centred, false);
    }

    //==============================================================================
    bool flagTurnsLeft (const PlotFrame& frame) noexcept { return frame.flagX > frame.right() - flagTurnMargin; }

    juce::Rectangle<float> flagTagBox (const PlotFrame& frame, float textWidth) noexcept
    {
        const auto tagWidth = textWidth + 10.0f;
        // The tag starts 20 px from the pole on the side the cloth points to, clear of the cloth's
        // 17 px reach.
        const auto x = flagTurnsLeft (frame) ? frame.flagX - 20.0f - tagWidth : frame.flagX + 20.0f;
        return { x, frame.top + 1.0f, tagWidth, 14.0f };
    }

    void drawFrequencyFlag (juce::Graphics& g, const PlotFrame& frame, const juce::AudioProcessorParameter& frequency)
    {
        const auto x = frame.flagX;
        const auto top = frame.top;
        const auto bottom = frame.bottom();

        juce::Path pole;
        pole.startNewSubPath (x, bottom);
        pole.lineTo (x, top + 3.0f);

        const float dashes[] = { 4.0f, 3.0f };
        juce::Path dashedPole;
        juce::PathStrokeType (1.6f).createDashedStroke (dashedPole, pole, dashes, 2, juce::AffineTransform());
        g.setColour (juce::Colour (flagPink));
        g.fillPath (dashedPole);

        const auto side = flagTurnsLeft (frame) ? -1.0f : 1.0f;
        // Period 2π/3 ≈ 2.1 s; moves the cloth's control point by up to 1.8 px.
        const auto wave = std::sin (3.0f * frame.clock);

        juce::Path cloth;
        cloth.startNewSubPath (x, top + 2.0f);
        // The cloth is a triangle from the pole at top+2, out 17 px to top+7, and back to the pole
        // at top+13.
        cloth.quadraticTo (x + 9.0f * side, top + 1.0f + 1.8f * wave, x + 17.0f * side, top + 7.0f);
        cloth.lineTo (x, top + 13.0f);
        cloth.closeSubPath();
        g.setColour (juce::Colour (flagPink));
        g.fillPath (cloth);
        g.setColour (ink());
        g.strokePath (cloth, juce::PathStrokeType (1.2f));

        // Read from the parameter now rather than from frame.n, so the tag can show a newer value
        // than the flag's captured position.
        const auto text = hzText (20.0 * std::pow (1000.0, (double) frequency.getValue()));
        const auto font = cardui::gill (11.0f, "Bold");
        g.setFont (font);
        const auto tag = flagTagBox (frame, textWidth (font, text));
        g.setColour (juce::Colours::white);
        g.fillRoundedRectangle (tag, 7.0f);
        g.setColour (ink());
        g.drawRoundedRectangle (tag, 7.0f, 1.0f);
        g.drawText (text, tag, juce::Justification::centred, false);

        juce::Path knob;
        // A 10 px circle centred on the pole's foot.
        knob.addEllipse (x - 5.0f, bottom - 5.0f, 10.0f, 10.0f);
        g.setColour (juce::Colour (flagPink));
        g.fillPath (knob);
        g.setColour (ink());
        g.strokePath (knob, juce::PathStrokeType (1.4f));
    }

} // namespace editorui
