/*
 * Draws one swirl, a spiral wave band with shading, foam, streaks, flow lines, claws and optional
 * spray, in two ways that lay down the same shapes in the same order: drawSwirlAsWritten fills and
 * strokes each shape straight into the Graphics context, while SpirrowArt::drawWave passes
 * identical points to the fitted calls. Both take every position from a SwirlGeometry built from
 * the swirl record and the clock, which turns a (u, distance) pair into a point on the spiral.
 * Most shapes are closed strips traced out along one edge and back along another; claws are
 * tapered outlines around a cubic spine, and drops are rotated teardrops. Order matters: fills go
 * down first, the body outline is stroked over them, then claws and drops sit on top.
 * SpirrowArt::crest reads the same crest height for a single u.
 */
#include "editor/display/swirls/SwirlDrawing.h"

#include "card/Drawing.h"
#include "editor/display/FittedDrawing.h"
#include "editor/display/swirls/SwirlGeometry.h"

#include <array>
#include <functional>
#include <vector>

namespace editorui
{

    namespace
    {
        /** Distance from the centre along one edge, as a function of u. */
        using DistanceAt = std::function<float (float)>;

        /** Samples one edge in equal steps of u; the first edge of a shape opens its sub-path,
            the others continue it. */
        void traceEdge (juce::Path& path, const SwirlGeometry& geo, float uFrom, float uTo, int steps,
                        const DistanceAt& distanceAt, bool opensSubPath)
        {
            // Draws steps + 1 points, so both uFrom and uTo are included; with 320 steps that is u
            // = 0, 1/320, ... 1.
            for (int j = 0; j <= steps; ++j)
            {
                const auto u = uFrom + (uTo - uFrom) * (float) j / (float) steps;
                const auto p = geo.point (u, distanceAt (u));

                // Only an opening edge starts a sub-path; a continuing edge's first point is
                // joined by a line to where the previous edge ended, which is what turns band's
                // two edges into one outline.
                if (j == 0 && opensSubPath)
                    path.startNewSubPath (p);
                else
                    path.lineTo (p);
            }
        }

        /** A closed strip: out along one edge, back along the other. */
        juce::Path band (const SwirlGeometry& geo, float uFrom, float uTo, int steps, const DistanceAt& outward,
                         const DistanceAt& back)
        {
            juce::Path p;
            traceEdge (p, geo, uFrom, uTo, steps, outward, true);
            // The back edge runs from uTo to uFrom, so the outline turns at the far end instead of
            // crossing itself; two edges give 2 * steps + 2 points, 642 for the body's 320 steps.
            traceEdge (p, geo, uTo, uFrom, steps, back, false);
            p.closeSubPath();
            return p;
        }

        // Curved joints and round caps, so open flow lines end in rounded tips and sharp turns in
        // the outline get no mitred spikes.
        juce::PathStrokeType roundStroke (float width)
        {
            return { width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded };
        }

        // Cubic Bezier in Bernstein form: s = 0 gives q0, s = 1 gives q3, and q1 and q2 pull the
        // curve without lying on it.
        juce::Point<float> cubicAt (juce::Point<float> q0, juce::Point<float> q1, juce::Point<float> q2,
                                    juce::Point<float> q3, float s) noexcept
        {
            const auto t = 1.0f - s;
            return q0 * (t * t * t) + q1 * (3.0f * t * t * s) + q2 * (3.0f * t * s * s) + q3 * (s * s * s);
        }

        /** A tapering hook: it starts behind the root, runs along the crest and bends outward. */
        juce::Path clawOutline (const SwirlGeometry::Claw& c)
        {
            const auto len = c.length;
            // The spine starts 1.5 thicknesses behind the root along the tangent, so the hook's
            // base sinks into the crest; q3 lies short of q2 along the tangent but further out
            // along the normal, which bends the tip back outward.
            const auto q0 = c.root - c.tangent * (1.5f * c.thickness);
            const auto q1 = c.root + c.tangent * (0.55f * len);
            const auto q2 = c.root + c.tangent * (0.85f * len) + c.normal * (0.35f * c.flare * len);
            const auto q3 = c.root + c.tangent * (0.6f * len) + c.normal * (0.85f * c.flare * len);

            constexpr int segments = 26;
            std::vector<juce::Point<float>> left, right;

            for (int i = 0; i <= segments; ++i)
            {
                const auto s = (float) i / (float) segments;
                const auto spine = cubicAt (q0, q1, q2, q3, s);
                // Central difference over s plus and minus 0.01, clamped to 0 ... 1, so at the two
                // ends it becomes one-sided and still points along the curve.
                const auto direction = cubicAt (q0, q1, q2, q3, juce::jmin (s + 0.01f, 1.0f))
                                       - cubicAt (q0, q1, q2, q3, juce::jmax (s - 0.01f, 0.0f));
                const auto normal = juce::Point<float> (-direction.y, direction.x)
                                    / juce::jmax (direction.getDistanceFromOrigin(), 0.0001f);
                // Full width tapers to zero at the tip through (1 - s)^1.2, while the base starts
                // at 0.6 of it and ramps up until 3s + 0.6 reaches 1 at s = 2/15; at s = 0.5 the
                // half width is about 0.44 thickness.
                const auto halfWidth = c.thickness * std::pow (1.0f - s, 1.2f) * juce::jmin (1.0f, 3.0f * s + 0.6f);

                left.push_back (spine + normal * halfWidth);
                right.push_back (spine - normal * halfWidth);
            }

            juce::Path p;
            p.startNewSubPath (left.front());

            for (size_t i = 1; i < left.size(); ++i)
                p.lineTo (left[i]);

            // The right side is walked tip to base, so the closed outline runs up one side and
            // down the other; the tip point, where both sides meet at zero width, appears twice.
            for (auto it = right.rbegin(); it != right.rend(); ++it)
                p.lineTo (*it);

            p.closeSubPath();
            // Rounding with radius 2 softens the sharp turns at the base and the doubled tip.
            return p.createPathWithRoundedCorners (2.0f);
        }

        /** Round head at the origin, tail along -x. */
        juce::Path teardrop (float z)
        {
            juce::Path p;
            // Tail point at -2.6z; the quadratics sweep from it to the top and bottom of the head,
            // and the two cubics with 0.56z handles approximate the round half of a circle of
            // radius z.
            p.startNewSubPath (-2.6f * z, 0.0f);
            p.quadraticTo (-z, -1.05f * z, 0.0f, -z);
            p.cubicTo (0.56f * z, -z, z, -0.56f * z, z, 0.0f);
            p.cubicTo (z, 0.56f * z, 0.56f * z, z, 0.0f, z);
            p.quadraticTo (-z, 1.05f * z, -2.6f * z, 0.0f);
            p.closeSubPath();
            return p;
        }

        // One fixed ink stroke: level is its place across the band (0 inner edge, 1 outer edge)
        // and from/to the u range it covers.
        struct FlowLine
        {
            float level;
            float from;
            float to;
        };

        constexpr FlowLine flowLines[] = {
            { 0.34f, 0.06f, 0.33f }, { 0.34f, 0.48f, 0.80f }, { 0.64f, 0.20f, 0.46f },
            { 0.64f, 0.62f, 0.90f }, { 0.82f, 0.36f, 0.58f },
        };
    } // namespace

    //==============================================================================
    void drawSwirlAsWritten (juce::Graphics& g, const SpirrowArt::Swirl& swirl, const SpirrowArt::Palette& palette,
                             bool spray, float clock)
    {
        const SwirlGeometry geo (swirl, clock);
        const auto wl = geo.lineWidth;
        const auto seed = (float) swirl.seed;

        const DistanceAt innerEdge = [&geo] (float u) { return geo.level (u, 0.0f); };
        const DistanceAt crestedEdge = [&geo] (float u) { return geo.crestedEdge (u); };
        // The body runs out along the foam-crested outer edge and back along the inner edge; 320
        // steps keep the narrow crest bumps smooth.
        const auto body = band (geo, 0.0f, 1.0f, 320, crestedEdge, innerEdge).createPathWithRoundedCorners (3.0f);

        // A faint copy below and to the right lifts the wave off the plot.
        g.setColour (palette.deep.withAlpha (0.16f));
        g.fillPath (body, juce::AffineTransform::translation (3.0f, 5.0f));
        g.setColour (palette.light);
        g.fillPath (body);

        // Two wavy bands darken the inner side of the curl; the seed fixes their ripple.
        g.setColour (palette.mid);
        // The mid band reaches from the inner edge to a rippled level around 0.3, and the deep
        // band drawn after it covers the inner part up to about 0.1, so deep lies over mid where
        // they overlap.
        g.fillPath (band (
            geo, 0.0f, 1.0f, 200,
            [&geo, seed] (float u) { return geo.level (u, 0.3f + 0.1f * std::sin (37.0f * u + seed)); }, innerEdge));

        g.setColour (palette.deep);
        g.fillPath (band (
            geo, 0.0f, 1.0f, 200,
            [&geo, seed] (float u) { return geo.level (u, 0.1f + 0.06f * std::sin (53.0f * u + 2.0f * seed)); },
            innerEdge));

        g.setColour (palette.foam.withAlpha (0.85f));

        // Foam caps go on every other bump, indexes 0, 2, 4 and 6; each spans u from 0.03 before
        // the bump centre to 0.004 after it, where the crest rises slowly and drops steeply, lying
        // between 0.25 and 0.55 of the crest above level 1.
        for (int i = 0; i < SwirlGeometry::numBumps; i += 2)
        {
            const auto m = geo.bumps[(size_t) i].centre;
            g.fillPath (band (
                geo, m - 0.03f, m + 0.004f, 20,
                [&geo] (float u) { return geo.level (u, 1.0f) + 0.55f * geo.crest (u); },
                [&geo] (float u) { return geo.level (u, 1.0f) + 0.25f * geo.crest (u); }));
        }

        g.setColour (palette.foam.withAlpha (1.0f));

        for (int i = 0; i < SwirlGeometry::numStreaks; ++i)
        {
            const auto streak = geo.streak (i);
            // swell is 0 before the start and sin(pi t) along the streak, so the strip has zero
            // width at both ends and spans 0.14 of the band at its middle; t is clamped at 1 past
            // the end.
            const auto swell = [streak] (float u)
            {
                const auto t = (u - streak.start) / streak.length;
                return t < 0.0f ? 0.0f : std::sin (juce::MathConstants<float>::pi * juce::jmin (1.0f, t));
            };

            g.fillPath (band (
                geo, streak.start, streak.start + streak.length, 24,
                [&geo, streak, swell] (float u) { return geo.level (u, streak.level + 0.07f * swell (u)); },
                [&geo, streak, swell] (float u) { return geo.level (u, streak.level - 0.07f * swell (u)); }));
        }

        g.setColour (palette.ink.withAlpha (0.55f));

        for (const auto& line : flowLines)
        {
            const DistanceAt along = [&geo, level = line.level] (float u) { return geo.level (u, level); };

            juce::Path p;
            traceEdge (p, geo, line.from, line.to, 60, along, true);
            // Flow lines are open sub-paths, stroked at half the outline width.
            g.strokePath (p, roundStroke (0.5f * wl));
        }

        g.setColour (palette.ink.withAlpha (1.0f));
        // The body outline is stroked after every fill so no band or foam covers it.
        g.strokePath (body, roundStroke (wl));

        for (int i = 0; i < SwirlGeometry::numBumps; ++i)
        {
            const auto claw = geo.claw (i);

            // Absent claws are skipped without shifting the others, since each claw's values
            // depend only on its own index.
            if (! claw.present)
                continue;

            const auto outline = clawOutline (claw);
            g.setColour (palette.light);
            g.fillPath (outline);
            cardui::crescent (g, outline, 0.0f, 0.5f * claw.thickness, juce::FillType (palette.mid));
            g.setColour (palette.ink);
            g.strokePath (outline, roundStroke (0.85f * wl));
        }

        if (! spray)
            return;

        for (int j = 0; j < SwirlGeometry::numDrops; ++j)
        {
            const auto d = geo.drop (j);
            auto shape = teardrop (d.size);
            // Rotation comes before translation, so the shape turns about its round head, leaving
            // the tail opposite the heading, and is then moved with its head onto the drop's
            // centre.
            shape.applyTransform (juce::AffineTransform::rotation (d.heading).translated (d.centre));

            g.setColour (palette.light.withAlpha (d.alpha));
            g.fillPath (shape);
            cardui::crescent (g, shape, -1.2f, -1.2f, juce::FillType (palette.mid.withAlpha (d.alpha)));
            g.setColour (juce::Colours::white.withAlpha (d.alpha));
            // The highlight is a circle half the drop's size, offset up and left of the centre.
            g.fillEllipse (d.centre.x - 0.45f * d.size, d.centre.y - 0.55f * d.size, 0.5f * d.size, 0.5f * d.size);
            g.setColour (palette.ink.withAlpha (d.alpha));
            // The stroke width has a floor of 0.9 so drops on swirls with thin outlines still get
            // a visible edge.
            g.strokePath (shape, juce::PathStrokeType (juce::jmax (0.6f * wl, 0.9f)));
        }
    }

    //==============================================================================
    namespace
    {
        /** One edge of a shape in equal steps of u, as traceEdge samples it, without a
            function object per edge. */
        template <typename Distance>
        void addEdge (juce::Path& path, const SwirlGeometry& geo, float uFrom, float uTo, int steps,
                      Distance&& distanceAt, bool opensSubPath)
        {
            for (int j = 0; j <= steps; ++j)
            {
                const auto u = uFrom + (uTo - uFrom) * (float) j / (float) steps;
                const auto p = geo.point (u, distanceAt (u));

                if (j == 0 && opensSubPath)
                    path.startNewSubPath (p);
                else
                    path.lineTo (p);
            }
        }

        /** Rebuilds `path` as a closed strip, reusing its storage. */
        template <typename Outward, typename Back>
        void makeStrip (juce::Path& path, const SwirlGeometry& geo, float uFrom, float uTo, int steps,
                        Outward&& outward, Back&& back)
        {
            // Clearing first lets every shape reuse the path's storage; the previous shape is lost
            // once this runs, so anything needed later must be copied out beforehand, as body is.
            path.clear();
            addEdge (path, geo, uFrom, uTo, steps, outward, true);
            addEdge (path, geo, uTo, uFrom, steps, back, false);
            path.closeSubPath();
        }

        /** clawOutline, with its points in fixed arrays. */
        juce::Path clawShape (const SwirlGeometry::Claw& c, juce::Path& scratch)
        {
            const auto len = c.length;
            const auto q0 = c.root - c.tangent * (1.5f * c.thickness);
            const auto q1 = c.root + c.tangent * (0.55f * len);
            const auto q2 = c.root + c.tangent * (0.85f * len) + c.normal * (0.35f * c.flare * len);
            const auto q3 = c.root + c.tangent * (0.6f * len) + c.normal * (0.85f * c.flare * len);

            constexpr int segments = 26;
            std::array<juce::Point<float>, segments + 1> left, right;

            for (int i = 0; i <= segments; ++i)
            {
                const auto s = (float) i / (float) segments;
                const auto spine = cubicAt (q0, q1, q2, q3, s);
                const auto direction = cubicAt (q0, q1, q2, q3, juce::jmin (s + 0.01f, 1.0f))
                                       - cubicAt (q0, q1, q2, q3, juce::jmax (s - 0.01f, 0.0f));
                const auto normal = juce::Point<float> (-direction.y, direction.x)
                                    / juce::jmax (direction.getDistanceFromOrigin(), 0.0001f);
                const auto halfWidth = c.thickness * std::pow (1.0f - s, 1.2f) * juce::jmin (1.0f, 3.0f * s + 0.6f);

                left[(size_t) i] = spine + normal * halfWidth;
                right[(size_t) i] = spine - normal * halfWidth;
            }

            // scratch is overwritten and keeps the unrounded outline after return; the rounded
            // copy is what callers draw.
            scratch.clear();
            scratch.startNewSubPath (left.front());

            for (size_t i = 1; i < left.size(); ++i)
                scratch.lineTo (left[i]);

            for (auto it = right.rbegin(); it != right.rend(); ++it)
                scratch.lineTo (*it);

            scratch.closeSubPath();
            return scratch.createPathWithRoundedCorners (2.0f);
        }
    } // namespace

    //==============================================================================
    // The same layers, points and calls as drawSwirlAsWritten, drawn through the fitted calls,
    // which leave out only work on rows a shape cannot touch and on fully transparent colours.
    void SpirrowArt::drawWave (juce::Graphics& g, const Swirl& swirl, const Palette& palette, bool spray) const
    {
        const SwirlGeometry geo (swirl, clock);
        const auto wl = geo.lineWidth;
        const auto seed = (float) swirl.seed;

        // One path is rebuilt for every shape in turn; it starts with room for the largest, the
        // body's 642 points at three numbers each.
        juce::Path shape;
        juce::Path outline;
        shape.preallocateSpace (3 * 642 + 1);

        const auto innerEdge = [&geo] (float u) { return geo.level (u, 0.0f); };
        makeStrip (
            shape, geo, 0.0f, 1.0f, 320, [&geo] (float u) { return geo.crestedEdge (u); }, innerEdge);
        // body is a separate path because shape is rebuilt below while body is still needed for
        // the outline stroke near the end.
        const auto body = shape.createPathWithRoundedCorners (3.0f);

        fitted::fillPath (g, palette.deep.withAlpha (0.16f), body, juce::AffineTransform::translation (3.0f, 5.0f));
        fitted::fillPath (g, palette.light, body);

        makeStrip (
            shape, geo, 0.0f, 1.0f, 200,
            [&geo, seed] (float u) { return geo.level (u, 0.3f + 0.1f * std::sin (37.0f * u + seed)); }, innerEdge);
        fitted::fillPath (g, palette.mid, shape);

        makeStrip (
            shape, geo, 0.0f, 1.0f, 200,
            [&geo, seed] (float u) { return geo.level (u, 0.1f + 0.06f * std::sin (53.0f * u + 2.0f * seed)); },
            innerEdge);
        fitted::fillPath (g, palette.deep, shape);

        for (int i = 0; i < SwirlGeometry::numBumps; i += 2)
        {
            const auto m = geo.bumps[(size_t) i].centre;
            makeStrip (
                shape, geo, m - 0.03f, m + 0.004f, 20,
                [&geo] (float u) { return geo.level (u, 1.0f) + 0.55f * geo.crest (u); },
                [&geo] (float u) { return geo.level (u, 1.0f) + 0.25f * geo.crest (u); });
            // The colour is passed with each call here, where drawSwirlAsWritten sets it once
            // before the loop.
            fitted::fillPath (g, palette.foam.withAlpha (0.85f), shape);
        }

        for (int i = 0; i < SwirlGeometry::numStreaks; ++i)
        {
            const auto streak = geo.streak (i);
            const auto swell = [streak] (float u)
            {
                const auto t = (u - streak.start) / streak.length;
                return t < 0.0f ? 0.0f : std::sin (juce::MathConstants<float>::pi * juce::jmin (1.0f, t));
            };

            makeStrip (
                shape, geo, streak.start, streak.start + streak.length, 24,
                [&geo, streak, swell] (float u) { return geo.level (u, streak.level + 0.07f * swell (u)); },
                [&geo, streak, swell] (float u) { return geo.level (u, streak.level - 0.07f * swell (u)); });
            fitted::fillPath (g, palette.foam.withAlpha (1.0f), shape);
        }

        for (const auto& line : flowLines)
        {
            shape.clear();
            addEdge (
                shape, geo, line.from, line.to, 60,
                [&geo, level = line.level] (float u) { return geo.level (u, level); }, true);
            // outline is handed to each fitted stroke in turn, so one path object serves every
            // stroke in this method.
            fitted::strokePath (g, palette.ink.withAlpha (0.55f), shape, roundStroke (0.5f * wl), outline);
        }

        fitted::strokePath (g, palette.ink.withAlpha (1.0f), body, roundStroke (wl), outline);

        for (int i = 0; i < SwirlGeometry::numBumps; ++i)
        {
            const auto claw = geo.claw (i);

            if (! claw.present)
                continue;

            // Passing shape as scratch discards the last strip built in it, which has already been
            // drawn.
            const auto hook = clawShape (claw, shape);
            fitted::fillPath (g, palette.light, hook);
            fitted::crescent (g, hook, 0.0f, 0.5f * claw.thickness, palette.mid);
            fitted::strokePath (g, palette.ink, hook, roundStroke (0.85f * wl), outline);
        }

        if (! spray)
            return;

        for (int j = 0; j < SwirlGeometry::numDrops; ++j)
        {
            const auto d = geo.drop (j);
            auto drop = teardrop (d.size);
            drop.applyTransform (juce::AffineTransform::rotation (d.heading).translated (d.centre));

            fitted::fillPath (g, palette.light.withAlpha (d.alpha), drop);
            fitted::crescent (g, drop, -1.2f, -1.2f, palette.mid.withAlpha (d.alpha));

            shape.clear();
            // The highlight is built as a path so it can be drawn through fitted::fillPath instead
            // of fillEllipse.
            shape.addEllipse (d.centre.x - 0.45f * d.size, d.centre.y - 0.55f * d.size, 0.5f * d.size, 0.5f * d.size);
            fitted::fillPath (g, juce::Colours::white.withAlpha (d.alpha), shape);

            fitted::strokePath (g, palette.ink.withAlpha (d.alpha), drop,
                                juce::PathStrokeType (juce::jmax (0.6f * wl, 0.9f)), outline);
        }
    }

    // Each call builds a full geometry, all eight bumps included, at the display's current clock,
    // so the height matches the crest drawWave draws at that moment.
    float SpirrowArt::crest (const Swirl& swirl, float u) const { return SwirlGeometry (swirl, clock).crest (u); }

} // namespace editorui
