#include "editor/display/DisplayFrame.h"

#include "card/Drawing.h"
#include "editor/display/swirls/DecorativeHash.h"
#include "editor/display/FittedDrawing.h"
#include "editor/display/plot/SpectrumAnalysis.h"
#include "editor/display/swirls/SwirlDrawing.h"
#include "editor/display/swirls/SwirlGeometry.h"
#include "editor/display/parallel/DetachedLayer.h"
#include "editor/display/parallel/FrameWorkers.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <memory>
#include <vector>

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

            juce::Graphics& g;
            const bool fast;
            juce::Path outline;

            JUCE_DECLARE_NON_COPYABLE (Pen)
        };

        /** A fast pen's fills and strokes written down away from the context, each stroke already
            turned into the outline that the pen fills for a context of this pixel scale, to be
            laid down later by a fast pen with the very same calls. */
        struct RecordedPen final
        {
            explicit RecordedPen (float contextPixelScale)
                : pixelScale (contextPixelScale)
            {
            }

            void fill (juce::Colour colour, const juce::Path& path) { fills.push_back ({ colour, path }); }

            void stroke (juce::Colour colour, const juce::Path& path, const juce::PathStrokeType& type)
            {
                auto& f = fills.emplace_back();
                f.colour = colour;

                if (! colour.isTransparent())
                    type.createStrokedPath (f.path, path, {}, pixelScale);
            }

            /** False, and nothing drawn, if the pen's context is not of the pixel scale recorded for. */
            bool replay (Pen& pen) const
            {
                if (! pen.fast || pen.g.getInternalContext().getPhysicalPixelScaleFactor() != pixelScale)
                    return false;

                for (const auto& f : fills)
                    pen.fill (f.colour, f.path);

                return true;
            }

            struct Fill
            {
                juce::Colour colour;
                juce::Path path;
            };

            const float pixelScale;
            std::vector<Fill> fills;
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
        /** Bounds of everything drawWave can touch for this swirl: the body with its shadow and
            outline, the claws and, with spray, the drops. Generous by a couple of pixels for
            antialiasing and for the curve between the body's samples. */
        juce::Rectangle<float> swirlReach (const SpirrowArt::Swirl& swirl, float clock, bool spray)
        {
            const SwirlGeometry geo (swirl, clock);
            const auto wl = geo.lineWidth;

            auto corner =
                juce::Point<float> (std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest());
            auto nearCorner = juce::Point<float> (std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
            const auto reach = [&corner, &nearCorner] (juce::Point<float> p, float grow) {
                corner = { std::max (corner.x, p.x + grow), std::max (corner.y, p.y + grow) };
                nearCorner = { std::min (nearCorner.x, p.x - grow), std::min (nearCorner.y, p.y - grow) };
            };

            // The body's shadow lies 3 right and 5 down; its outline is stroked wl wide.
            for (int j = 0; j <= 320; ++j)
            {
                const auto u = (float) j / 320.0f;
                const auto outer = geo.point (u, geo.crestedEdge (u));
                const auto inner = geo.point (u, geo.level (u, 0.0f));
                reach (outer + juce::Point<float> (3.0f, 5.0f), 0.5f * wl);
                reach (inner + juce::Point<float> (3.0f, 5.0f), 0.5f * wl);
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

            return juce::Rectangle<float>::leftTopRightBottom (nearCorner.x - 2.0f, nearCorner.y - 2.0f, corner.x + 2.0f,
                                                               corner.y + 2.0f);
        }

        /** The clip a swirl group's layer is fitted to: its swirls' right and bottom reach.
            Blending the rest of a whole-display layer, which would stay blank, costs about as
            much as drawing a swirl.

            Only the right and bottom sides move in. The layer keeps its origin, so every shape in
            it is rasterised from the very same device coordinates; moving the origin too would
            round some flattened curve points differently and shift a few pixels by a level. */
        juce::Rectangle<int> fittedLayerClip (juce::Rectangle<float> reach)
        {
            const auto right = reach.getRight();
            const auto bottom = reach.getBottom();

            constexpr int unbounded = 1 << 20;
            return juce::Rectangle<int>::leftTopRightBottom (-unbounded, -unbounded, (int) std::ceil (right),
                                                             (int) std::ceil (bottom));
        }

        /** A group of swirls sharing one transparency layer, bottom one first. */
        struct SwirlGroup
        {
            struct Wave
            {
                SpirrowArt::Swirl swirl;
                const SpirrowArt::Palette* palette = nullptr;
                bool spray = false;
            };

            float opacity = 1.0f;
            std::array<Wave, 2> waves{};
            int numWaves = 0;

            /** Bounds of everything the group's swirls can touch. */
            juce::Rectangle<float> reach;

            /** Where the group's layer is fitted to, when it is. */
            juce::Rectangle<int> clip() const { return fittedLayerClip (reach); }

            void add (const SpirrowArt::Swirl& swirl, const SpirrowArt::Palette& palette, bool spray)
            {
                waves[(size_t) numWaves++] = { swirl, &palette, spray };
            }
        };

        /** A swirl group's transparency layer, over the whole display or fitted to the group. */
        struct SwirlLayer
        {
            SwirlLayer (juce::Graphics& context, const SwirlGroup& group, bool fitToSwirls)
                : g (context)
                , fitted (fitToSwirls)
            {
                if (fitted)
                {
                    g.saveState();
                    g.reduceClipRegion (group.clip());
                }

                g.beginTransparencyLayer (group.opacity);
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

        // The silhouette of the spectrum as the frame's analysis left it.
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
        std::array<SwirlGroup, 2> ghostGroups (const FrameValues& v)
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
            std::array<SwirlGroup, 2> groups;

            for (size_t i = 0; i < groups.size(); ++i)
            {
                const auto& ghost = ghosts[i];
                auto copy = sw;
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

        // A smaller, slower swirl behind the main one, in one layer with it.
        SwirlGroup mainGroup (const FrameValues& v)
        {
            auto back = v.swirl;
            back.radius *= 0.6f;
            back.turns *= 0.8f;
            back.spin += 2.3f;
            back.thickness *= 0.75f;
            back.seed = 11;

            SwirlGroup group;
            group.opacity = v.alpha;
            group.add (back, bluePalette, false);
            group.add (v.swirl, bluePalette, true);
            group.reach = swirlReach (back, v.plot.clock, false).getUnion (swirlReach (v.swirl, v.plot.clock, true));
            return group;
        }

        void drawWaves (juce::Graphics& g, const SpirrowArt& display, const SwirlGroup& group, bool fast)
        {
            for (int i = 0; i < group.numWaves; ++i)
            {
                const auto& wave = group.waves[(size_t) i];

                if (fast)
                    display.drawWave (g, wave.swirl, *wave.palette, wave.spray);
                else
                    drawSwirlAsWritten (g, wave.swirl, *wave.palette, wave.spray, display.clock);
            }
        }

        void drawGroup (Pen& pen, const SpirrowArt& display, const SwirlGroup& group)
        {
            const SwirlLayer layer (pen.g, group, pen.fast);
            drawWaves (pen.g, display, group, pen.fast);
        }

        //==============================================================================
        /** What the display's workers draw and work out while the frame draws its own layers.

            Each swirl group has a transparency layer of its own. Drawn fast in a context that lets
            layers be detached, the groups are drawn into them by the workers from the start of
            the frame, the main group and each ghost cut into slices of rows where there are
            threads enough, and each is blended in its turn; otherwise each group is drawn in its
            turn as usual. The streaks' and rings' strokes and the group-delay curve's shapes are
            worked out by a worker too, leaving the frame only their fills. Whatever a worker has
            not begun by the time the frame needs it, the frame does itself. */
        class FrameAhead
        {
        public:
            FrameAhead (Pen& pen, SpirrowArt& display, const FrameValues& v, const FramePlan& plan)
            {
                if (plan.contains (FrameLayer::ghosts))
                    for (const auto& group : ghostGroups (v))
                        add (group);

                if (plan.contains (FrameLayer::swirls))
                    add (mainGroup (v));

                // A frame with only the main swirls to draw gives the message thread too little of its
                // own to do meanwhile: handing the swirls out would only add the blending and the
                // handing over.
                const auto worthHandingOut = plan.contains (FrameLayer::ghosts) || plan.contains (FrameLayer::rings)
                                             || plan.contains (FrameLayer::streaks);

                if (! pen.fast || ! worthHandingOut)
                    return;

                workers = &display.frameWorkers();
                const auto threads = workers->getNumThreads();

                // A slice costs more than its share of the rows, since every slice shapes the whole
                // group, so groups are only cut up when the ghosts make the frame heavy. The main
                // group then costs about as much as both ghosts together.
                const auto heavy = plan.contains (FrameLayer::ghosts);
                const auto mainSlices = ! heavy ? 1 : (threads >= 7 ? 3 : (threads >= 4 ? 2 : 1));
                const auto ghostSlices = threads >= 6 ? 2 : 1;

                for (auto& f : flights)
                {
                    const auto isMain = &f == &flights.back() && plan.contains (FrameLayer::swirls);
                    f->layer = std::make_unique<DetachedLayer> (pen.g, f->group.clip(), f->group.opacity,
                                                                isMain ? mainSlices : ghostSlices,
                                                                f->group.reach.getVerticalRange(),
                                                                display.layerImagePool());

                    if (! f->layer->isDetached())
                        f->layer.reset();
                }

                std::vector<FrameWorkers::Task*> posted;

                // The spectrum is the first thing the frame needs from a worker.
                spectrumTask = std::make_unique<FrameWorkers::Task> (
                    [&display, &v] { display.updateSpectrum (v.plot.chain.sampleRate); });
                posted.push_back (spectrumTask.get());

                // In the order the frame needs them, so that what is needed first is begun first when
                // there are more slices than threads.
                for (auto& f : flights)
                {
                    auto* flight = f.get();

                    if (flight->layer == nullptr)
                        continue;

                    for (int i = 0; i < flight->layer->getNumSlices(); ++i)
                    {
                        flight->tasks.push_back (std::make_unique<FrameWorkers::Task> (
                            [&display, flight, i]
                            {
                                flight->layer->drawSlice (i, [&display, flight] (juce::Graphics& g)
                                                          { drawWaves (g, display, flight->group, true); });
                            }));
                        posted.push_back (flight->tasks.back().get());
                    }
                }

                // Strokes are turned into outlines ahead, for the context's scale as it is now.
                const auto pixelScale = pen.g.getInternalContext().getPhysicalPixelScaleFactor();

                if (plan.contains (FrameLayer::streaks) || plan.contains (FrameLayer::rings))
                {
                    streaks = std::make_unique<RecordedPen> (pixelScale);
                    rings = std::make_unique<RecordedPen> (pixelScale);
                    strokesTask = std::make_unique<FrameWorkers::Task> (
                        [this, &v, &plan]
                        {
                            if (plan.contains (FrameLayer::streaks))
                                editorui::drawStreaks (*streaks, v);

                            if (plan.contains (FrameLayer::rings))
                                editorui::drawRings (*rings, v);
                        });
                    posted.push_back (strokesTask.get());
                }

                if (plan.contains (FrameLayer::delayCurve))
                {
                    curveTask = std::make_unique<FrameWorkers::Task> (
                        [this, &v, pixelScale] { curve = delayCurveShapesOf (v.plot, pixelScale); });
                    posted.push_back (curveTask.get());
                }

                workers->post (posted);
            }

            ~FrameAhead()
            {
                // Whatever the frame never reached still has to be collected before it goes.
                for (auto& f : flights)
                    for (auto& task : f->tasks)
                        workers->finish (*task);

                for (auto* task : { spectrumTask.get(), strokesTask.get(), curveTask.get() })
                    if (task != nullptr)
                        workers->finish (*task);
            }

            /** The next `count` swirl groups, bottom first. */
            void drawGroups (Pen& pen, const SpirrowArt& display, int count)
            {
                for (; count > 0 && next < flights.size(); --count)
                {
                    auto& f = *flights[next++];

                    if (f.layer != nullptr)
                    {
                        for (auto& task : f.tasks)
                            workers->finish (*task);

                        if (f.layer->composite (pen.g))
                            continue;
                    }

                    // Something between the start of the frame and here left the context's clip or
                    // transform changed, so the layer drawn ahead is not the one to blend.
                    drawGroup (pen, display, f.group);
                }
            }

            void drawSpectrum (juce::Graphics& g, SpirrowArt& display, const FrameValues& v)
            {
                if (spectrumTask != nullptr)
                    workers->finish (*spectrumTask);
                else
                    display.updateSpectrum (v.plot.chain.sampleRate);

                editorui::drawSpectrum (g, display, v.plot);
            }

            void drawStreaks (Pen& pen, const FrameValues& v)
            {
                if (! replay (pen, streaks.get()))
                    editorui::drawStreaks (pen, v);
            }

            void drawRings (Pen& pen, const FrameValues& v)
            {
                if (! replay (pen, rings.get()))
                    editorui::drawRings (pen, v);
            }

            void drawCurve (juce::Graphics& g, const PlotFrame& plot)
            {
                if (curveTask != nullptr)
                {
                    workers->finish (*curveTask);

                    if (curve.pixelScale == g.getInternalContext().getPhysicalPixelScaleFactor())
                    {
                        drawDelayCurve (g, plot, curve);
                        return;
                    }
                }

                drawDelayCurve (g, plot);
            }

        private:
            bool replay (Pen& pen, const RecordedPen* recorded)
            {
                if (recorded == nullptr)
                    return false;

                workers->finish (*strokesTask);
                return recorded->replay (pen);
            }

            struct Flight
            {
                SwirlGroup group;
                std::unique_ptr<DetachedLayer> layer;
                std::vector<std::unique_ptr<FrameWorkers::Task>> tasks;
            };

            void add (const SwirlGroup& group)
            {
                flights.push_back (std::make_unique<Flight>());
                flights.back()->group = group;
            }

            FrameWorkers* workers = nullptr;
            std::vector<std::unique_ptr<Flight>> flights;
            size_t next = 0;

            std::unique_ptr<FrameWorkers::Task> spectrumTask;

            std::unique_ptr<RecordedPen> streaks;
            std::unique_ptr<RecordedPen> rings;
            std::unique_ptr<FrameWorkers::Task> strokesTask;

            DelayCurveShapes curve;
            std::unique_ptr<FrameWorkers::Task> curveTask;

            JUCE_DECLARE_NON_COPYABLE (FrameAhead)
        };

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
        const auto plan = framePlanOf (values);
        Pen pen (g, drawing);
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
