#include "editor/display/swirls/SwirlGroup.h"

#include "editor/display/swirls/SwirlGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace editorui
{

    juce::Rectangle<float> swirlReach (const SpirrowArt::Swirl& swirl, float clock, bool spray)
    {
        const SwirlGeometry geo (swirl, clock);
        const auto wl = geo.lineWidth;

        auto corner = juce::Point<float> (std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest());
        auto nearCorner = juce::Point<float> (std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
        const auto reach = [&corner, &nearCorner] (juce::Point<float> p, float grow)
        {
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

    // Blending the rest of a whole-display layer, which would stay blank, costs about as
    // much as drawing a swirl.
    //
    // Only the right and bottom sides move in. The layer keeps its origin, so every shape in
    // it is rasterised from the very same device coordinates; moving the origin too would
    // round some flattened curve points differently and shift a few pixels by a level.
    juce::Rectangle<int> fittedLayerClip (juce::Rectangle<float> reach)
    {
        const auto right = reach.getRight();
        const auto bottom = reach.getBottom();

        constexpr int unbounded = 1 << 20;
        return juce::Rectangle<int>::leftTopRightBottom (-unbounded, -unbounded, (int) std::ceil (right),
                                                         (int) std::ceil (bottom));
    }

} // namespace editorui
