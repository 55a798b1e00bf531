#include "card/meter/VuView.h"

#include <cmath>

namespace cardui
{

namespace
{
    // Direction of (dx, dy) in the Path convention: 0 up, growing clockwise.
    float directionOf (float dx, float dy) noexcept
    {
        return std::atan2 (dx, -dy);
    }

    juce::Point<float> onCircle (juce::Point<float> c, float r, float angle) noexcept
    {
        return { c.x + r * std::sin (angle), c.y - r * std::cos (angle) };
    }

    float wrapToPi (float angle) noexcept
    {
        constexpr auto pi = juce::MathConstants<float>::pi;
        constexpr auto twoPi = juce::MathConstants<float>::twoPi;

        while (angle > pi)
            angle -= twoPi;

        while (angle < -pi)
            angle += twoPi;

        return angle;
    }
}

//==============================================================================
juce::Path moonPath (juce::Point<float> c1, float r1, juce::Point<float> c2, float r2)
{
    constexpr auto pi = juce::MathConstants<float>::pi;
    constexpr auto twoPi = juce::MathConstants<float>::twoPi;

    juce::Path path;

    const auto d = std::hypot (c2.x - c1.x, c2.y - c1.y);

    // Concentric circles have no direction to bite from; there is no crescent to draw.
    if (! (d > 0.0f) || ! (r1 > 0.0f))
        return path;

    const auto phi = directionOf (c2.x - c1.x, c2.y - c1.y);
    const auto q = juce::jlimit (-1.0f, 1.0f, (r1 * r1 + d * d - r2 * r2) / (2.0f * r1 * d));
    const auto alpha = std::acos (q);

    const auto p0 = onCircle (c1, r1, phi - alpha);
    const auto p1 = onCircle (c1, r1, phi + alpha);

    // The long way round circle 1, away from the bite.
    const auto outerStart = phi + alpha;
    const auto outerSweep = twoPi - 2.0f * alpha;

    path.startNewSubPath (onCircle (c1, r1, outerStart));

    for (int i = 1; i <= 64; ++i)
        path.lineTo (onCircle (c1, r1, outerStart + outerSweep * (float) i / 64.0f));

    const auto beta0 = directionOf (p0.x - c2.x, p0.y - c2.y);
    const auto beta1 = directionOf (p1.x - c2.x, p1.y - c2.y);
    const auto betaC = directionOf (c1.x - c2.x, c1.y - c2.y);

    auto sweep = wrapToPi (beta1 - beta0);

    // The bite's edge must run along the side of circle 2 that faces circle 1.
    if (std::abs (wrapToPi (beta0 + sweep / 2.0f - betaC)) > pi / 2.0f)
        sweep = sweep > 0.0f ? sweep - twoPi : sweep + twoPi;

    for (int i = 1; i <= 64; ++i)
        path.lineTo (onCircle (c2, r2, beta0 + sweep * (float) i / 64.0f));

    path.closeSubPath();
    return path;
}

} // namespace cardui
