#pragma once

#include "editor/display/swirls/DecorativeHash.h"
#include "editor/display/SpirrowArt.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace editorui
{

    //==============================================================================
    /** Salts that keep each decorative quantity of a swirl independent of the others.
        Caps, claws and drops share the bump salt, so they sit exactly on their bump. */
    namespace swirlsalt
    {
        constexpr std::uint32_t bumpCentre = 0u;
        constexpr std::uint32_t bumpWidth = 0x0502E10Fu;
        constexpr std::uint32_t bumpHeight = 0xB65C0D23u;
        constexpr std::uint32_t streakStart = 0x23142769u;
        constexpr std::uint32_t streakLength = 0xCF6A726Eu;
        constexpr std::uint32_t streakLevel = 0x7BC0BD73u;
        constexpr std::uint32_t clawPresence = 0xED7BB8C8u;
        constexpr std::uint32_t clawLength = 0x99D203CDu;
        constexpr std::uint32_t clawThickness = 0xF27E99D7u;
        constexpr std::uint32_t clawFlare = 0x9ED4E4DCu;
        constexpr std::uint32_t dropSize = 0xE375F6AAu;
        constexpr std::uint32_t dropSpeed = 0xDE73159Bu;
        constexpr std::uint32_t dropPhase = 0x8AC960A0u;
        constexpr std::uint32_t dropAngle = 0x371FABA5u;
    } // namespace swirlsalt

    /** The key every decorative value of a swirl starts from; the product wraps. */
    inline std::uint32_t swirlKey (std::int32_t seed) noexcept
    {
        return static_cast<std::uint32_t> (seed) * 0xAC564B05u;
    }

    /** Outline width: thin lines stay visible on small swirls and big ones do not turn heavy. */
    inline float swirlLineWidth (float radius) noexcept { return juce::jlimit (1.2f, 2.2f, 0.028f * radius); }

    /** Where a drop is in its flight: the fractional part of the cycle count, with the
        sign of the count. Before clock zero (a negative starting time) that is below
        zero, and the drops then hang at the crest, larger and fully opaque, until their
        first cycle starts. */
    inline float dropPhase (float clock, float speed, float offset) noexcept
    {
        return std::fmod (clock * speed + offset, 1.0f);
    }

    //==============================================================================
    /**
        The shape of one swirl at one moment: the spiral, its band and its animated
        crest, plus the per-element values of the decorative layers. Everything is
        rebuilt from the record and the clock; nothing outlives one drawing call.

        u runs from 0 (the spiral's outer start) to 1 (its inner end); distances are
        measured from the centre before the record's stretch is applied.
    */
    struct SwirlGeometry final
    {
        struct Bump
        {
            float centre;
            float width;
            float amplitude;
        };

        struct Streak
        {
            float start;
            float length;
            float level;
        };

        struct Claw
        {
            bool present;
            float length;
            float thickness;
            float flare;
            juce::Point<float> root;
            juce::Point<float> tangent;
            juce::Point<float> normal;
        };

        struct Drop
        {
            float phase;
            juce::Point<float> centre;
            float heading;
            float size;
            float alpha;
        };

        static constexpr int numBumps = 8;
        static constexpr int numStreaks = 6;
        static constexpr int numDrops = 16;
        static constexpr float twoPi = 6.2831855f;

        SwirlGeometry (const SpirrowArt::Swirl& s, float clockSeconds) noexcept
            : swirl (s)
            , clock (clockSeconds)
            , k (0.4f + 0.22f * s.pinch)
            , lineWidth (swirlLineWidth (s.radius))
            , base (swirlKey (s.seed))
        {
            for (int i = 0; i < numBumps; ++i)
            {
                const auto centre = 0.1f + 0.8f * ((float) i + 0.7f * value (i, swirlsalt::bumpCentre)) / 8.0f;
                const auto width = 0.02f + 0.02f * value (i, swirlsalt::bumpWidth);
                const auto height = std::pow (0.2f + 0.8f * value (i, swirlsalt::bumpHeight), 1.5f);
                const auto breathing = 0.88f + 0.12f * std::sin (1.7f * (float) i + 3.1f * clock);

                bumps[(size_t) i] = { centre, width,
                                      breathing * (0.45f * height * bandThickness (centre) + 0.02f * s.radius) };
            }
        }

        /** Decorative value of element `index` of the quantity with this salt. */
        float value (int index, std::uint32_t salt) const noexcept
        {
            return hashOf (base, (std::uint32_t) index, salt);
        }

        float angle (float u) const noexcept { return twoPi * swirl.turns * u + swirl.spin; }

        float coreRadius (float u) const noexcept { return swirl.radius * (1.0f - k * u); }

        /** Zero at both ends; 0.469 is the peak of sqrt(u) (1 - u)^0.6, at u = 5/11. */
        float bandThickness (float u) const noexcept
        {
            return swirl.thickness * swirl.radius * std::sqrt (u) * std::pow (1.0f - u, 0.6f) / 0.469f;
        }

        /** Level 0 is the band's inner edge, 1 its outer edge without foam. */
        float level (float u, float lambda) const noexcept
        {
            const auto b = bandThickness (u);
            return coreRadius (u) - 0.5f * b + lambda * b;
        }

        /** Foam height: the tallest of the breaking bumps, each rising slowly and falling steeply. */
        float crest (float u) const noexcept
        {
            auto height = 0.0f;

            for (const auto& bump : bumps)
            {
                const auto d = u - bump.centre;
                auto shape = -1.0f;

                if (d > -4.0f * bump.width && d < 0.0f)
                {
                    const auto x = juce::jlimit (0.0f, 1.0f, 1.0f + d / (4.0f * bump.width));
                    shape = std::pow (x * x * (3.0f - 2.0f * x), 1.4f);
                }
                else if (d >= 0.0f && d < 1.6f * bump.width)
                {
                    const auto x = juce::jlimit (0.0f, 1.0f, d / (1.6f * bump.width));
                    shape = 1.0f - x * x * (3.0f - 2.0f * x);
                }

                if (shape >= 0.0f)
                    height = juce::jmax (height, bump.amplitude * shape);
            }

            return height;
        }

        float crestedEdge (float u) const noexcept { return level (u, 1.0f) + crest (u); }

        juce::Point<float> point (float u, float distance) const noexcept
        {
            const auto theta = angle (u);
            return { swirl.centre.x + swirl.stretchX * distance * std::cos (theta),
                     swirl.centre.y + swirl.stretchY * distance * std::sin (theta) };
        }

        Streak streak (int i) const noexcept
        {
            return { 0.12f + 0.13f * (float) i + 0.04f * value (i, swirlsalt::streakStart),
                     0.05f + 0.06f * value (i, swirlsalt::streakLength),
                     0.55f + 0.18f * value (i, swirlsalt::streakLevel) };
        }

        /** Claw i breaks off bump i; its values come from its own index only, so leaving
            one out never reshapes another. */
        Claw claw (int i) const noexcept
        {
            const auto R = swirl.radius;
            const auto u = bumps[(size_t) i].centre;

            Claw c{};
            c.present = value (i, swirlsalt::clawPresence) >= 0.35f;
            c.length = (0.28f + 0.26f * value (i, swirlsalt::clawLength)) * R;
            c.thickness = (0.07f + 0.04f * value (i, swirlsalt::clawThickness)) * R;
            c.flare = 0.7f + 0.5f * value (i, swirlsalt::clawFlare);
            c.root = point (u, level (u, 1.0f) + 0.5f * crest (u));

            const auto chord = point (u + 0.01f, level (u + 0.01f, 1.0f)) - point (u - 0.01f, level (u - 0.01f, 1.0f));
            c.tangent = chord / juce::jmax (chord.getDistanceFromOrigin(), 0.001f);

            const auto cross = (c.root.x - swirl.centre.x) * c.tangent.y - (c.root.y - swirl.centre.y) * c.tangent.x;
            c.normal = cross < 0.0f ? juce::Point<float> (-c.tangent.y, c.tangent.x)
                                    : juce::Point<float> (c.tangent.y, -c.tangent.x);
            return c;
        }

        /** Drop j flies off bump j mod 8: two drops per bump, each on its own cycle. */
        Drop drop (int j) const noexcept
        {
            const auto R = swirl.radius;
            const auto u = bumps[(size_t) (j % numBumps)].centre + 0.004f;
            const auto speed = 0.55f + 0.3f * value (j, swirlsalt::dropSpeed);
            const auto offset = value (j, swirlsalt::dropPhase);
            const auto jitter = value (j, swirlsalt::dropAngle);
            const auto sizeFactor = 0.035f + 0.03f * value (j, swirlsalt::dropSize);

            Drop d{};
            d.phase = dropPhase (clock, speed, offset);

            const auto start = crestedEdge (u - 0.004f);
            const auto a = angle (u) + 0.25f + 0.25f * jitter;
            const auto distance = start + R * (0.04f + 0.55f * d.phase);

            const auto at = [this] (float theta, float dist) -> juce::Point<float>
            {
                return { swirl.centre.x + swirl.stretchX * dist * std::cos (theta),
                         swirl.centre.y + swirl.stretchY * dist * std::sin (theta) };
            };

            d.centre = at (a, distance);
            const auto behind = at (a - 0.2f, distance - 0.2f * R);
            d.heading = std::atan2 (d.centre.y - behind.y, d.centre.x - behind.x);
            d.size = R * sizeFactor * (1.0f - 0.55f * d.phase);
            d.alpha = juce::jlimit (0.0f, 1.0f, 3.0f * (1.0f - d.phase));
            return d;
        }

        SpirrowArt::Swirl swirl;
        float clock;
        float k;
        float lineWidth;
        std::uint32_t base;
        std::array<Bump, numBumps> bumps{};
    };

} // namespace editorui
