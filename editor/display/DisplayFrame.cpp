/*
 * Paints one frame of the dispersion display. frameValuesOf reads the parameters and the clock
 * into FrameValues and derives the plot frame and the main swirl. framePlanOf picks which layers
 * apply, in drawing order. paintFrame then walks that plan, drawing some layers directly and
 * others through FrameAhead. Per-element scatter comes from key(index, salt), a hash of fixed
 * inputs, so rays, streaks and arcs keep their shapes from frame to frame. They move only with the
 * clock and the parameters.
 */
#include "editor/display/DisplayFrame.h"

#include "card/Drawing.h"
#include "editor/display/parallel/FrameAhead.h"
#include "editor/display/plot/SpectrumAnalysis.h"
#include "editor/display/swirls/DecorativeHash.h"
#include "editor/display/swirls/SwirlDrawing.h"

#include <algorithm>
#include <cmath>

namespace editorui
{

    namespace
    {
        constexpr float pi = 3.1415927f;
        constexpr float twoPi = 6.2831855f;

        // Below these the ghosts and rings would be all but invisible, so they are left out.
        constexpr float ghostThreshold = 0.004f;
        constexpr float ringThreshold = 0.004f;

        // Feedback is held as a float from -100 to 100, so a value set to exactly +-0.4 reads
        // back a few millionths beyond it; without this slack such a value would draw rings.
        constexpr float feedbackSlack = 1.0e-6f;

        constexpr int numRays = 90;
        constexpr int numStreaks = 20;
        constexpr int numRings = 3;
        constexpr int arcsPerRing = 9;
        constexpr int pointsPerArc = 15;
        constexpr int numRipples = 3;

        namespace salt
        {
            // Each scattered quantity has its own salt, so one element's angle, reach, width and
            // alpha come from separate hashes.
            constexpr auto rayAngle = frameSalt (91);
            constexpr auto rayReach = frameSalt (92);
            constexpr auto rayWidth = frameSalt (93);
            constexpr auto rayAlpha = frameSalt (94);
            constexpr auto streakSpeed = frameSalt (61);
            constexpr auto streakPhase = frameSalt (62);
            constexpr auto streakHeight = frameSalt (63);
            constexpr auto streakLength = frameSalt (64);

            // Ring k draws its arcs' starts with salt 40 + k and their spans with 41 + k.
            constexpr std::uint32_t ringStart (int k) noexcept { return frameSalt (40u + (std::uint32_t) k); }
            constexpr std::uint32_t ringSpan (int k) noexcept { return frameSalt (41u + (std::uint32_t) k); }

            // These asserts fail the build if frameSalt ever returns different values for these
            // inputs. Such a change would alter every ray's, streak's and ring's scatter.
            static_assert (rayAngle == 0x42ACAAC7u && rayReach == 0xEF02F5CCu && rayWidth == 0x9B5940D1u
                           && rayAlpha == 0x47AF8BD6u);
            static_assert (streakSpeed == 0x108FE031u && streakPhase == 0xBCE62B36u && streakHeight == 0x693C763Bu
                           && streakLength == 0x1592C140u);
            static_assert (ringStart (0) == 0xED7BB8C8u && ringSpan (0) == 0x99D203CDu);
        } // namespace salt

        // The same index and salt always give the same value, in every frame.
        float key (int index, std::uint32_t salt) noexcept { return hashOf (0u, (std::uint32_t) index, salt); }

        // A clock before zero gives negative sines. withAlpha would clamp them too, but asserts first.
        juce::Colour at (juce::Colour c, float alpha) { return c.withAlpha (juce::jlimit (0.0f, 1.0f, alpha)); }

        juce::Colour ink() { return juce::Colour (displayInk); }

        juce::PathStrokeType roundStroke (float width)
        {
            // Curved joints with rounded ends keep the short streaks and arcs from showing square
            // tips.
            return { width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded };
        }
        const SpirrowArt::Palette bluePalette{ juce::Colour (0xFFB9E4F8), juce::Colour (0xFF7DC3EC),
                                               juce::Colour (0xFF3D8CCD), juce::Colour (0xFFF6FCFF),
                                               juce::Colour (0xFF17406A) };
        const SpirrowArt::Palette leftGhostPalette{ juce::Colour (0xFFC8F4F3), juce::Colour (0xFF86DBE0),
                                                    juce::Colour (0xFF3FB3C2), juce::Colour (0xFFF4FFFF),
                                                    juce::Colour (0xFF1D6470) };
        const SpirrowArt::Palette rightGhostPalette{ juce::Colour (0xFFE3DDFB), juce::Colour (0xFFB8A9F0),
                                                     juce::Colour (0xFF8470D6), juce::Colour (0xFFFAF8FF),
                                                     juce::Colour (0xFF45388A) };
    } // namespace

    //==============================================================================
    void drawRays (Pen& pen, const FrameValues& v)
    {
        const auto& sw = v.swirl;
        const auto r = sw.radius;
        // The outer end lies 1.2 component widths from the centre, so every ray runs past the
        // display's edge.
        const auto reach = 1.2f * v.componentWidth;

        for (int i = 0; i < numRays; ++i)
        {
            // Rays turn at only 0.04 of the swirl's spin.
            const auto theta = twoPi * key (i, salt::rayAngle) + 0.04f * sw.spin;
            const auto c = std::cos (theta);
            const auto s = std::sin (theta);
            // The apex starts at least 1.35 radii out and follows the swirl's stretch. The outer
            // end ignores the stretch and uses only the angle.
            const auto d = (1.35f + 0.55f * key (i, salt::rayReach)) * r;
            const auto e = 1.0f + 2.4f * key (i, salt::rayWidth);

            const juce::Point<float> apex (sw.centre.x + d * sw.stretchX * c, sw.centre.y + d * sw.stretchY * s);
            const juce::Point<float> outer (sw.centre.x + reach * c, sw.centre.y + reach * s);
            // This is the perpendicular to the ray's direction, e long. It widens the far end into
            // a triangle 2e across, while the apex stays a point.
            const juce::Point<float> side (e * -s, e * c);

            juce::Path ray;
            ray.startNewSubPath (apex);
            ray.lineTo (outer + side);
            ray.lineTo (outer - side);
            ray.closeSubPath();

            // Ray alpha scales with the mix-driven v.alpha, from a base of 0.1 plus up to 0.14 ×
            // key.
            pen.fill (at (juce::Colour (0xFF5AA8DC), v.alpha * (0.1f + 0.14f * key (i, salt::rayAlpha))), ray);
        }
    }

    void drawSpectrum (juce::Graphics& g, const SpirrowArt& display, const PlotFrame& plot)
    {
        float heights[spectrumBinCount];
        silhouetteHeights (display.spectrumLevels, heights);
        drawSilhouette (g, plot, heights);
    }

    // Strokes drift leftwards through the band, from beyond its high edge to beyond its low one.
    template <typename PenType>
    void drawStreaks (PenType& pen, const FrameValues& v)
    {
        const auto& sw = v.swirl;
        const auto clock = v.plot.clock;
        const auto x0 = v.plot.xHigh + 20.0f;
        // As the phase goes 0 → 1, x moves from 20 px past the high edge to 40 px short of the low
        // one. The extra 60 px lets a streak enter and leave off the band.
        const auto travel = (v.plot.xHigh - v.plot.xLow) + 60.0f;

        for (int i = 0; i < numStreaks; ++i)
        {
            const auto speed = 0.35f + 0.3f * key (i, salt::streakSpeed);
            // Each streak has its own speed and offset. A negative clock can make the phase
            // negative, which gives a negative beta that at() clamps to zero.
            const auto phase = std::fmod (speed * clock + key (i, salt::streakPhase), 1.0f);
            const auto y = sw.centre.y + (key (i, salt::streakHeight) - 0.5f) * 2.3f * sw.radius * sw.stretchY;
            const auto x = x0 - phase * travel;
            const auto length = 26.0f + 50.0f * key (i, salt::streakLength);

            juce::Path streak;
            streak.startNewSubPath (x, y);
            streak.quadraticTo (x + 0.5f * length, y - 1.6f, x + length, y);

            // sin(π × phase) is zero at both ends of the pass, so the jump from the end back to
            // the start is never seen.
            const auto beta = v.alpha * std::sin (pi * phase);
            // A wider dark stroke under a thinner white one gives each streak an outline.
            pen.stroke (at (ink(), 0.7f * beta), streak, roundStroke (3.4f));
            pen.stroke (at (juce::Colours::white, beta), streak, roundStroke (1.8f));
        }
    }

    // Tinted copies pulled apart sideways: the wider the stereo spread, the further apart.
    std::array<SwirlGroup, 2> ghostGroups (const FrameValues& v)
    {
        const auto& sw = v.swirl;
        // Opacity grows with spread and saturates at one third: a spread of 0.1 gives 0.3 × 0.55 ×
        // alpha.
        const auto opacity = std::min (3.0f * v.s, 1.0f) * 0.55f * v.alpha;
        const auto offset = 0.75f * sw.radius * v.s;

        struct Ghost
        {
            float side;
            std::int32_t seed;
            const SpirrowArt::Palette& palette;
        };

        const Ghost ghosts[]{ { -1.0f, 17, leftGhostPalette }, { 1.0f, 29, rightGhostPalette } };
        std::array<SwirlGroup, 2> groups;

        for (size_t i = 0; i < groups.size(); ++i)
        {
            const auto& ghost = ghosts[i];
            auto copy = sw;
            // The left ghost moves left and the right ghost right, each by 0.75 radius × spread.
            // Opposite spin offsets and their own seeds keep them from matching the main swirl.
            copy.centre.x = ghost.side < 0.0f ? sw.centre.x - offset : sw.centre.x + offset;
            copy.spin = ghost.side < 0.0f ? sw.spin - 0.7f : sw.spin + 0.7f;
            copy.seed = ghost.seed;

            groups[i].opacity = opacity;
            groups[i].add (copy, ghost.palette, false);
            groups[i].reach = swirlReach (copy, v.plot.clock, false);
        }

        return groups;
    }

    // Arcs expanding from the swirl, a third of a cycle apart, brighter with more feedback.
    template <typename PenType>
    void drawRings (PenType& pen, const FrameValues& v)
    {
        const auto& sw = v.swirl;

        for (int k = 0; k < numRings; ++k)
        {
            // Rings start a third of a cycle apart. Each grows from 1.2 to 2.05 radii, brightest
            // halfway, fading at both ends.
            const auto phase = std::fmod (0.45f * v.plot.clock + (float) k / 3.0f, 1.0f);
            const auto rho = (1.2f + 0.85f * phase) * sw.radius;
            // Brightness follows |f|, so feedback of −50 and +50 give equal rings.
            const auto beta = std::abs (v.f) * v.alpha * std::sin (pi * phase);

            for (int j = 0; j < arcsPerRing; ++j)
            {
                const auto start =
                    0.3f * sw.spin + ((float) j + 0.25f * key (j, salt::ringStart (k))) * twoPi / 9.0f;
                const auto span = 0.35f + 0.25f * key (j, salt::ringSpan (k));

                juce::Path arc;

                for (int t = 0; t < pointsPerArc; ++t)
                {
                    // Dividing by 14 makes the fifteenth point land exactly at start + span.
                    const auto angle = start + span * (float) t / 14.0f;
                    const juce::Point<float> point (sw.centre.x + rho * sw.stretchX * std::cos (angle),
                                                    sw.centre.y + rho * sw.stretchY * std::sin (angle));

                    if (t == 0)
                        arc.startNewSubPath (point);
                    else
                        arc.lineTo (point);
                }

                pen.stroke (at (ink(), beta), arc, roundStroke (4.2f));
                pen.stroke (at (juce::Colours::white, beta), arc, roundStroke (2.4f));
            }
        }
    }

    // A smaller, slower swirl behind the main one, in one layer with it.
    SwirlGroup mainGroup (const FrameValues& v)
    {
        auto back = v.swirl;
        // The back swirl is 0.6 of the main swirl's radius, has 0.8 of its turns, is thinner and
        // uses its own seed. The spin offset sets it at a different angle.
        back.radius *= 0.6f;
        back.turns *= 0.8f;
        back.spin += 2.3f;
        back.thickness *= 0.75f;
        back.seed = 11;

        SwirlGroup group;
        group.opacity = v.alpha;
        // It is added before the main swirl, so its wave is drawn first and sits behind.
        group.add (back, bluePalette, false);
        group.add (v.swirl, bluePalette, true);
        // The group's reach is the union of both swirls' reaches, so it covers whatever either of
        // them draws.
        group.reach = swirlReach (back, v.plot.clock, false).getUnion (swirlReach (v.swirl, v.plot.clock, true));
        return group;
    }

    void drawWaves (juce::Graphics& g, const SpirrowArt& display, const SwirlGroup& group, bool fast)
    {
        for (int i = 0; i < group.numWaves; ++i)
        {
            const auto& wave = group.waves[(size_t) i];

            // Fast frames use the display's own wave drawing. Others use drawSwirlAsWritten, which
            // also takes the display's clock.
            if (fast)
                display.drawWave (g, wave.swirl, *wave.palette, wave.spray);
            else
                drawSwirlAsWritten (g, wave.swirl, *wave.palette, wave.spray, display.clock);
        }
    }

    void drawGroup (Pen& pen, const SpirrowArt& display, const SwirlGroup& group)
    {
        // The layer object lives until the function returns, so both waves are drawn while it is
        // in place.
        const SwirlLayer layer (pen.g, group, pen.fast);
        drawWaves (pen.g, display, group, pen.fast);
    }

    // With no stages there is nothing to swirl: flat ripples round the flag and a hint why.
    void drawEmptyChain (juce::Graphics& g, const FrameValues& v)
    {
        const auto& plot = v.plot;
        constexpr float rippleOffsets[numRipples]{ 0.0f, 0.33333334f, 0.6666667f };

        for (const auto offset : rippleOffsets)
        {
            const auto phase = std::fmod (0.3f * plot.clock + offset, 1.0f);
            // Each ripple grows from 28 to 148 px wide, 0.56 as tall as its half-width, and fades
            // from 0.4 to nothing as it grows.
            const auto size = 14.0f + 60.0f * phase;

            g.setColour (at (ink(), 0.4f * (1.0f - phase)));
            g.drawEllipse (plot.flagX - size, v.swirl.centre.y - 0.28f * size, 2.0f * size, 0.56f * size, 1.4f);
        }

        g.setColour (at (ink(), 0.55f));
        g.setFont (cardui::gill (12.0f, "SemiBold Italic"));
        // The text box covers the top 70 % of the plot, so the hint is centred above the plot's
        // middle.
        g.drawText ("Amount 0 = no smear",
                    juce::Rectangle<float> (plot.left, plot.top, plot.width,
                                            std::max (0.0f, plot.height - 0.3f * plot.height)),
                    juce::Justification::centred, false);
    }

    // These explicit instantiations let code in other files call drawStreaks and drawRings with
    // either a Pen or a RecordedPen, since the templates are defined only here.
    template void drawStreaks<Pen> (Pen&, const FrameValues&);
    template void drawStreaks<RecordedPen> (RecordedPen&, const FrameValues&);
    template void drawRings<Pen> (Pen&, const FrameValues&);
    template void drawRings<RecordedPen> (RecordedPen&, const FrameValues&);

    //==============================================================================
    SpirrowArt::Swirl mainSwirlFor (const PlotFrame& plot, float amount, float pinch, float feedback)
    {
        SpirrowArt::Swirl sw;
        // The radius grows with the square root of amount, from 0.2 to 0.4 plot heights: amount
        // 0.25 gives 0.3.
        sw.radius = (0.2f + 0.2f * std::sqrt (amount)) * plot.height;
        sw.centre = { plot.bandMode ? (plot.xLow + plot.xHigh) * 0.5f : plot.flagX, plot.top + 0.5f * plot.height };

        if (plot.bandMode)
        {
            // Widens to the band's half width, and flattens a little as it widens.
            sw.stretchX = std::max (1.0f, (plot.xHigh - plot.xLow) * 0.5f / sw.radius);
            sw.stretchY = 1.0f / (1.0f + 0.22f * (sw.stretchX - 1.0f));
        }

        sw.turns = 0.95f + 0.6f * pinch;
        sw.spin = (0.5f + 1.1f * amount) * plot.clock;

        // Negative feedback turns the swirl the other way, at the same speed.
        if (feedback < 0.0f)
            sw.spin = -sw.spin;

        // More pinch gives more turns (0.95 → 1.55) and a thinner body (0.56 → 0.40).
        sw.thickness = 0.56f - 0.16f * pinch;
        sw.pinch = pinch;
        sw.seed = 5;
        return sw;
    }

    FrameValues frameValuesOf (const SpirrowArt& display)
    {
        auto& processor = display.processor;

        FrameValues v;
        // getValue gives normalised 0 to 1 values. Feedback alone is mapped back to its −100 to
        // 100 range and then divided by 100, so f runs from −1 to 1.
        v.a = display.amount->getValue();
        v.p = display.pinch->getValue();
        v.s = display.spread->getValue();
        v.m = display.mix->getValue();
        v.n = display.frequency->getValue();
        v.f = display.feedback->convertFrom0to1 (display.feedback->getValue()) / 100.0f;
        // Mix only dims the picture: at mix 0 everything is drawn at 0.35.
        v.alpha = 0.35f + 0.65f * v.m;
        v.componentWidth = (float) display.getWidth();

        v.plot = makePlotFrame (display.getLocalBounds(),
                                settingsOf (processor, display.amount, display.frequency, display.pinch), v.n,
                                display.clock);
        v.swirl = mainSwirlFor (v.plot, v.a, v.p, v.f);
        return v;
    }

    //==============================================================================
    bool FramePlan::contains (FrameLayer layer) const noexcept { return std::find (begin(), end(), layer) != end(); }

    FramePlan framePlanOf (const FrameValues& v) noexcept
    {
        FramePlan plan;
        // Layers are appended in call order, so this function alone fixes the painting order.
        const auto add = [&plan] (FrameLayer layer) { plan.layers[(size_t) plan.count++] = layer; };
        const auto band = v.plot.bandMode;

        // Rays appear only when the chain has stages. They come first, so everything else covers
        // them.
        if (v.hasStages())
            add (FrameLayer::rays);

        add (FrameLayer::spectrum);

        if (band)
            add (FrameLayer::bandFill);

        add (FrameLayer::grids);

        if (v.hasStages())
        {
            if (band)
                add (FrameLayer::streaks);

            if (v.s > ghostThreshold)
                add (FrameLayer::ghosts);

            // The threshold is 0.004 plus the slack, so feedback set to exactly 0.4 draws no
            // rings.
            if (std::abs (v.f) > ringThreshold + feedbackSlack)
                add (FrameLayer::rings);

            add (FrameLayer::swirls);
        }
        else
        {
            // An empty chain replaces streaks, ghosts, rings and swirls with the ripples and the
            // hint.
            add (FrameLayer::emptyChain);
        }

        add (FrameLayer::delayCurve);

        if (band)
            add (FrameLayer::bandEdges);

        // The flag always comes last, on top of every other layer.
        add (FrameLayer::flag);
        return plan;
    }

    //==============================================================================
    void SpirrowArt::paintLive (juce::Graphics& g) { paintFrame (g, *this, FrameDrawing::fast); }

    void paintFrame (juce::Graphics& g, SpirrowArt& display, FrameDrawing drawing)
    {
        const auto values = frameValuesOf (display);
        const auto plan = framePlanOf (values);
        Pen pen (g, drawing);
        // FrameAhead is built from the full plan before any layer is drawn. The spectrum, streaks,
        // groups, rings and curve layers are drawn through it.
        FrameAhead ahead (pen, display, values, plan);

        for (const auto layer : plan)
        {
            switch (layer)
            {
                case FrameLayer::rays:
                    drawRays (pen, values);
                    break;
                case FrameLayer::spectrum:
                    ahead.drawSpectrum (g, display, values);
                    break;
                case FrameLayer::bandFill:
                    drawBandFill (g, values.plot);
                    break;
                case FrameLayer::grids:
                    drawGrids (g, values.plot);
                    break;
                case FrameLayer::streaks:
                    ahead.drawStreaks (pen, values);
                    break;
                case FrameLayer::ghosts:
                    ahead.drawGroups (pen, display, 2);
                    break;
                case FrameLayer::rings:
                    ahead.drawRings (pen, values);
                    break;
                case FrameLayer::swirls:
                    // Ghosts and swirls both go through drawGroups. Since the ghost layer comes
                    // earlier in the plan, the ghost groups end up behind the main swirl.
                    ahead.drawGroups (pen, display, 1);
                    break;
                case FrameLayer::emptyChain:
                    drawEmptyChain (g, values);
                    break;
                case FrameLayer::delayCurve:
                    ahead.drawCurve (g, values.plot);
                    break;
                case FrameLayer::bandEdges:
                    drawBandEdges (g, values.plot);
                    break;
                case FrameLayer::flag:
                    drawFrequencyFlag (g, values.plot, *display.frequency);
                    break;
            }
        }
    }

} // namespace editorui
