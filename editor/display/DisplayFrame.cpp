#include "editor/display/DisplayFrame.h"

#include "card/Drawing.h"
#include "editor/display/DecorativeHash.h"
#include "editor/display/FittedDrawing.h"
#include "editor/display/SpectrumAnalysis.h"
#include "editor/display/SwirlDrawing.h"
#include "editor/display/SwirlGeometry.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>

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

            static_assert (rayAngle == 0x42ACAAC7u && rayReach == 0xEF02F5CCu && rayWidth == 0x9B5940D1u
                           && rayAlpha == 0x47AF8BD6u);
            static_assert (streakSpeed == 0x108FE031u && streakPhase == 0xBCE62B36u && streakHeight == 0x693C763Bu
                           && streakLength == 0x1592C140u);
            static_assert (ringStart (0) == 0xED7BB8C8u && ringSpan (0) == 0x99D203CDu);
        } // namespace salt

        float key (int index, std::uint32_t salt) noexcept { return hashOf (0u, (std::uint32_t) index, salt); }

        // A clock before zero gives negative sines. withAlpha would clamp them too, but asserts first.
        juce::Colour at (juce::Colour c, float alpha) { return c.withAlpha (juce::jlimit (0.0f, 1.0f, alpha)); }

        juce::Colour ink() { return juce::Colour (displayInk); }

        juce::PathStrokeType roundStroke (float width)
        {
            return { width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded };
        }

        /** The frame's own fills and strokes: plain, as written, or through the fitted calls. */
        struct Pen final
        {
            Pen (juce::Graphics& context, FrameDrawing drawing)
                : g (context)
                , fast (drawing == FrameDrawing::fast)
            {
            }

            void fill (juce::Colour colour, const juce::Path& path)
            {
                if (fast)
                {
                    fitted::fillPath (g, colour, path);
                }
                else
                {
                    g.setColour (colour);
                    g.fillPath (path);
                }
            }

            void stroke (juce::Colour colour, const juce::Path& path, const juce::PathStrokeType& type)
            {
                if (fast)
                {
                    fitted::strokePath (g, colour, path, type, outline);
                }
                else
                {
                    g.setColour (colour);
                    g.strokePath (path, type);
                }
            }

            /** Swirls as the rest of the frame draws them. */
            void wave (const SpirrowArt& display, const SpirrowArt::Swirl& swirl, const SpirrowArt::Palette& palette,
                       bool spray)
            {
                if (fast)
                    display.drawWave (g, swirl, palette, spray);
                else
                    drawSwirlAsWritten (g, swirl, palette, spray, display.clock);
            }

            juce::Graphics& g;
            const bool fast;
            juce::Path outline;

            JUCE_DECLARE_NON_COPYABLE (Pen)
        };

        const SpirrowArt::Palette bluePalette{ juce::Colour (0xFFB9E4F8), juce::Colour (0xFF7DC3EC),
                                               juce::Colour (0xFF3D8CCD), juce::Colour (0xFFF6FCFF),
                                               juce::Colour (0xFF17406A) };
        const SpirrowArt::Palette leftGhostPalette{ juce::Colour (0xFFC8F4F3), juce::Colour (0xFF86DBE0),
                                                    juce::Colour (0xFF3FB3C2), juce::Colour (0xFFF4FFFF),
                                                    juce::Colour (0xFF1D6470) };
        const SpirrowArt::Palette rightGhostPalette{ juce::Colour (0xFFE3DDFB), juce::Colour (0xFFB8A9F0),
                                                     juce::Colour (0xFF8470D6), juce::Colour (0xFFFAF8FF),
                                                     juce::Colour (0xFF45388A) };

        //==============================================================================
        /** The right and bottom edges of everything drawWave can touch for this swirl: the body
            with its shadow and outline, the claws and, with spray, the drops. Generous by a
            couple of pixels for antialiasing and for the curve between the body's samples. */
        juce::Point<float> swirlFarCorner (const SpirrowArt::Swirl& swirl, float clock, bool spray)
        {
            const SwirlGeometry geo (swirl, clock);
            const auto wl = geo.lineWidth;

            auto corner =
                juce::Point<float> (std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest());
            const auto reach = [&corner] (juce::Point<float> p, float grow) {
                corner = { std::max (corner.x, p.x + grow), std::max (corner.y, p.y + grow) };
            };

            // The body's shadow lies 3 right and 5 down; its outline is stroked wl wide.
            for (int j = 0; j <= 320; ++j)
            {
                const auto u = (float) j / 320.0f;
                const auto outer = geo.point (u, geo.crestedEdge (u)) + juce::Point<float> (3.0f, 5.0f);
                const auto inner = geo.point (u, geo.level (u, 0.0f)) + juce::Point<float> (3.0f, 5.0f);
                reach (outer, 0.5f * wl);
                reach (inner, 0.5f * wl);
            }

            for (int i = 0; i < SwirlGeometry::numBumps; ++i)
            {
                const auto c = geo.claw (i);

                if (! c.present)
                    continue;

                // The spine's control points hold the whole spine; the outline lies within the
                // claw's thickness of it, and its stroke adds half its width.
                const auto grow = c.thickness + 0.5f * 0.85f * wl;
                reach (c.root - c.tangent * (1.5f * c.thickness), grow);
                reach (c.root + c.tangent * (0.55f * c.length), grow);
                reach (c.root + c.tangent * (0.85f * c.length) + c.normal * (0.35f * c.flare * c.length), grow);
                reach (c.root + c.tangent * (0.6f * c.length) + c.normal * (0.85f * c.flare * c.length), grow);
            }

            if (spray)
            {
                // A drop's tail lies 2.6 sizes from its centre; its stroke has mitred joints, which
                // may poke out up to three stroke widths.
                const auto stroke = std::max (0.6f * wl, 0.9f);

                for (int j = 0; j < SwirlGeometry::numDrops; ++j)
                {
                    const auto d = geo.drop (j);
                    reach (d.centre, 2.6f * d.size + 3.0f * stroke);
                }
            }

            return corner + juce::Point<float> (2.0f, 2.0f);
        }

        /** A transparency layer for a group of swirls. Fitted, it stops at the group's right and
            bottom reach: the rest of a whole-display layer would stay blank and blend to nothing,
            yet blending it costs about as much as drawing a swirl.

            Only the right and bottom sides move in. The layer keeps its origin, so every shape in
            it is rasterised from the very same device coordinates; moving the origin too would
            round some flattened curve points differently and shift a few pixels by a level. */
        struct SwirlLayer
        {
            SwirlLayer (juce::Graphics& context, float opacity, bool fitToSwirls,
                        std::initializer_list<juce::Point<float>> farCorners)
                : g (context)
                , fitted (fitToSwirls)
            {
                if (fitted)
                {
                    auto right = std::numeric_limits<float>::lowest();
                    auto bottom = std::numeric_limits<float>::lowest();

                    for (const auto& c : farCorners)
                    {
                        right = std::max (right, c.x);
                        bottom = std::max (bottom, c.y);
                    }

                    constexpr int unbounded = 1 << 20;
                    g.saveState();
                    g.reduceClipRegion (juce::Rectangle<int>::leftTopRightBottom (
                        -unbounded, -unbounded, (int) std::ceil (right), (int) std::ceil (bottom)));
                }

                g.beginTransparencyLayer (opacity);
            }

            ~SwirlLayer()
            {
                g.endTransparencyLayer();

                if (fitted)
                    g.restoreState();
            }

            juce::Graphics& g;
            const bool fitted;

            JUCE_DECLARE_NON_COPYABLE (SwirlLayer)
        };

        //==============================================================================
        void drawRays (Pen& pen, const FrameValues& v)
        {
            const auto& sw = v.swirl;
            const auto r = sw.radius;
            const auto reach = 1.2f * v.componentWidth;

            for (int i = 0; i < numRays; ++i)
            {
                const auto theta = twoPi * key (i, salt::rayAngle) + 0.04f * sw.spin;
                const auto c = std::cos (theta);
                const auto s = std::sin (theta);
                const auto d = (1.35f + 0.55f * key (i, salt::rayReach)) * r;
                const auto e = 1.0f + 2.4f * key (i, salt::rayWidth);

                const juce::Point<float> apex (sw.centre.x + d * sw.stretchX * c, sw.centre.y + d * sw.stretchY * s);
                const juce::Point<float> outer (sw.centre.x + reach * c, sw.centre.y + reach * s);
                const juce::Point<float> side (e * -s, e * c);

                juce::Path ray;
                ray.startNewSubPath (apex);
                ray.lineTo (outer + side);
                ray.lineTo (outer - side);
                ray.closeSubPath();

                pen.fill (at (juce::Colour (0xFF5AA8DC), v.alpha * (0.1f + 0.14f * key (i, salt::rayAlpha))), ray);
            }
        }

        void drawSpectrum (juce::Graphics& g, SpirrowArt& display, const FrameValues& v)
        {
            display.updateSpectrum (v.plot.chain.sampleRate);

            float heights[spectrumBinCount];
            silhouetteHeights (display.spectrumLevels, heights);
            drawSilhouette (g, v.plot, heights);
        }

        // Strokes drift leftwards through the band, from beyond its high edge to beyond its low one.
        void drawStreaks (Pen& pen, const FrameValues& v)
        {
            const auto& sw = v.swirl;
            const auto clock = v.plot.clock;
            const auto x0 = v.plot.xHigh + 20.0f;
            const auto travel = (v.plot.xHigh - v.plot.xLow) + 60.0f;

            for (int i = 0; i < numStreaks; ++i)
            {
                const auto speed = 0.35f + 0.3f * key (i, salt::streakSpeed);
                const auto phase = std::fmod (speed * clock + key (i, salt::streakPhase), 1.0f);
                const auto y = sw.centre.y + (key (i, salt::streakHeight) - 0.5f) * 2.3f * sw.radius * sw.stretchY;
                const auto x = x0 - phase * travel;
                const auto length = 26.0f + 50.0f * key (i, salt::streakLength);

                juce::Path streak;
                streak.startNewSubPath (x, y);
                streak.quadraticTo (x + 0.5f * length, y - 1.6f, x + length, y);

                const auto beta = v.alpha * std::sin (pi * phase);
                pen.stroke (at (ink(), 0.7f * beta), streak, roundStroke (3.4f));
                pen.stroke (at (juce::Colours::white, beta), streak, roundStroke (1.8f));
            }
        }

        // Tinted copies pulled apart sideways: the wider the stereo spread, the further apart.
        void drawGhosts (Pen& pen, const SpirrowArt& display, const FrameValues& v)
        {
            const auto& sw = v.swirl;
            const auto opacity = std::min (3.0f * v.s, 1.0f) * 0.55f * v.alpha;
            const auto offset = 0.75f * sw.radius * v.s;

            struct Ghost
            {
                float side;
                std::int32_t seed;
                const SpirrowArt::Palette& palette;
            };

            const Ghost ghosts[]{ { -1.0f, 17, leftGhostPalette }, { 1.0f, 29, rightGhostPalette } };

            for (const auto& ghost : ghosts)
            {
                auto copy = sw;
                copy.centre.x = ghost.side < 0.0f ? sw.centre.x - offset : sw.centre.x + offset;
                copy.spin = ghost.side < 0.0f ? sw.spin - 0.7f : sw.spin + 0.7f;
                copy.seed = ghost.seed;

                const SwirlLayer layer (pen.g, opacity, pen.fast, { swirlFarCorner (copy, v.plot.clock, false) });
                pen.wave (display, copy, ghost.palette, false);
            }
        }

        // Arcs expanding from the swirl, a third of a cycle apart, brighter with more feedback.
        void drawRings (Pen& pen, const FrameValues& v)
        {
            const auto& sw = v.swirl;

            for (int k = 0; k < numRings; ++k)
            {
                const auto phase = std::fmod (0.45f * v.plot.clock + (float) k / 3.0f, 1.0f);
                const auto rho = (1.2f + 0.85f * phase) * sw.radius;
                const auto beta = std::abs (v.f) * v.alpha * std::sin (pi * phase);

                for (int j = 0; j < arcsPerRing; ++j)
                {
                    const auto start =
                        0.3f * sw.spin + ((float) j + 0.25f * key (j, salt::ringStart (k))) * twoPi / 9.0f;
                    const auto span = 0.35f + 0.25f * key (j, salt::ringSpan (k));

                    juce::Path arc;

                    for (int t = 0; t < pointsPerArc; ++t)
                    {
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

        void drawSwirls (Pen& pen, const SpirrowArt& display, const FrameValues& v)
        {
            auto back = v.swirl;
            back.radius *= 0.6f;
            back.turns *= 0.8f;
            back.spin += 2.3f;
            back.thickness *= 0.75f;
            back.seed = 11;

            const SwirlLayer layer (
                pen.g, v.alpha, pen.fast,
                { swirlFarCorner (back, v.plot.clock, false), swirlFarCorner (v.swirl, v.plot.clock, true) });
            pen.wave (display, back, bluePalette, false);
            pen.wave (display, v.swirl, bluePalette, true);
        }

        // With no stages there is nothing to swirl: flat ripples round the flag and a hint why.
        void drawEmptyChain (juce::Graphics& g, const FrameValues& v)
        {
            const auto& plot = v.plot;
            constexpr float rippleOffsets[numRipples]{ 0.0f, 0.33333334f, 0.6666667f };

            for (const auto offset : rippleOffsets)
            {
                const auto phase = std::fmod (0.3f * plot.clock + offset, 1.0f);
                const auto size = 14.0f + 60.0f * phase;

                g.setColour (at (ink(), 0.4f * (1.0f - phase)));
                g.drawEllipse (plot.flagX - size, v.swirl.centre.y - 0.28f * size, 2.0f * size, 0.56f * size, 1.4f);
            }

            g.setColour (at (ink(), 0.55f));
            g.setFont (cardui::gill (12.0f, "SemiBold Italic"));
            g.drawText ("Amount 0 = no smear",
                        juce::Rectangle<float> (plot.left, plot.top, plot.width,
                                                std::max (0.0f, plot.height - 0.3f * plot.height)),
                        juce::Justification::centred, false);
        }
    } // namespace

    //==============================================================================
    SpirrowArt::Swirl mainSwirlFor (const PlotFrame& plot, float amount, float pinch, float feedback)
    {
        SpirrowArt::Swirl sw;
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

        if (feedback < 0.0f)
            sw.spin = -sw.spin;

        sw.thickness = 0.56f - 0.16f * pinch;
        sw.pinch = pinch;
        sw.seed = 5;
        return sw;
    }

    FrameValues frameValuesOf (const SpirrowArt& display)
    {
        auto& processor = display.processor;

        FrameValues v;
        v.a = display.amount->getValue();
        v.p = display.pinch->getValue();
        v.s = display.spread->getValue();
        v.m = display.mix->getValue();
        v.n = display.frequency->getValue();
        v.f = display.feedback->convertFrom0to1 (display.feedback->getValue()) / 100.0f;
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
        const auto add = [&plan] (FrameLayer layer) { plan.layers[(size_t) plan.count++] = layer; };
        const auto band = v.plot.bandMode;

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

            if (std::abs (v.f) > ringThreshold + feedbackSlack)
                add (FrameLayer::rings);

            add (FrameLayer::swirls);
        }
        else
        {
            add (FrameLayer::emptyChain);
        }

        add (FrameLayer::delayCurve);

        if (band)
            add (FrameLayer::bandEdges);

        add (FrameLayer::flag);
        return plan;
    }

    //==============================================================================
    void SpirrowArt::paintLive (juce::Graphics& g) { paintFrame (g, *this, FrameDrawing::fast); }

    void paintFrame (juce::Graphics& g, SpirrowArt& display, FrameDrawing drawing)
    {
        const auto values = frameValuesOf (display);
        Pen pen (g, drawing);

        for (const auto layer : framePlanOf (values))
        {
            switch (layer)
            {
                case FrameLayer::rays:
                    drawRays (pen, values);
                    break;
                case FrameLayer::spectrum:
                    drawSpectrum (g, display, values);
                    break;
                case FrameLayer::bandFill:
                    drawBandFill (g, values.plot);
                    break;
                case FrameLayer::grids:
                    drawGrids (g, values.plot);
                    break;
                case FrameLayer::streaks:
                    drawStreaks (pen, values);
                    break;
                case FrameLayer::ghosts:
                    drawGhosts (pen, display, values);
                    break;
                case FrameLayer::rings:
                    drawRings (pen, values);
                    break;
                case FrameLayer::swirls:
                    drawSwirls (pen, display, values);
                    break;
                case FrameLayer::emptyChain:
                    drawEmptyChain (g, values);
                    break;
                case FrameLayer::delayCurve:
                    drawDelayCurve (g, values.plot);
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
