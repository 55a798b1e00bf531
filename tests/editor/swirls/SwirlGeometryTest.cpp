/*
 * Checks the helpers SwirlGeometry rests on and the geometry it derives from a Swirl: the
 * decorative hash, swirlKey and swirlLineWidth, band thickness and levels, core radius, angle and
 * point mapping, drop phase, and where drops sit through their cycle. roundSwirl gives the base
 * swirl. placeOf turns a drop into its distance beyond the crest at its bump, in radii, its size
 * relative to full size, and its alpha, so the drop tests can compare positions around a wrap. The
 * expected hash values come from calculations made outside this code.
 */
#include "editor/display/swirls/SwirlGeometry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

using editorui::hash01;
using editorui::hashOf;
using editorui::SpirrowArt;
using editorui::SwirlGeometry;

namespace
{
    // The same swirl as the drawing test's fixture, without spin and with stretch and pinch left
    // at their defaults.
    SpirrowArt::Swirl roundSwirl()
    {
        SpirrowArt::Swirl s;
        s.centre = { 137.0f, 121.0f };
        s.radius = 67.6f;
        s.turns = 0.95f;
        s.thickness = 0.56f;
        s.seed = 5;
        return s;
    }
} // namespace

//==============================================================================
// Mixed values worked out with a separate big-integer script, not with this code.
TEST (DecorativeHash, MatchesLowbias32)
{
    struct Case
    {
        std::uint32_t key;
        std::uint32_t mixed;
    };

    // Key 0 mixes to 0, so hash01 (0) must be exactly 0.
    const Case cases[] = {
        { 0u, 0u },
        { 1u, 0x688990C0u },
        { 2u, 0xD1132181u },
        { 0xDEADBEEFu, 0xE628C683u },
        { 0x12345678u, 0xF5E71C96u },
    };

    for (const auto& c : cases)
        EXPECT_EQ (hash01 (c.key), (float) ((double) (c.mixed & 0xFFFFFFu) / 16777215.0)) << std::hex << c.key;

    EXPECT_EQ (hash01 (0u), 0.0f);
}

// Keys found by running the mixer backwards from a chosen result.
TEST (DecorativeHash, ReachesOneOnlyWithAllLow24BitsSet)
{
    // 1.0 is reached only when all 24 low bits are set, whatever the high byte holds.
    EXPECT_EQ (hash01 (0xB79E8C46u), 1.0f); // mixes to 0xABFFFFFF
    EXPECT_EQ (hash01 (0x3FEB0B9Au), 1.0f); // mixes to 0x00FFFFFF
    EXPECT_LT (hash01 (0x99AD59F0u), 1.0f); // mixes to 0x12FFFFFE
    EXPECT_EQ (hash01 (0x04F98959u), 0.0f); // mixes to 0xFF000000: high bits do not count
}

//==============================================================================
TEST (SwirlGeometry, KeyWrapsAndLineWidthIsClamped)
{
    // Zero and the most negative seed are checked as edge cases, along with a negative seed.
    EXPECT_EQ (editorui::swirlKey (0), 0u);
    EXPECT_EQ (editorui::swirlKey (5), 0x5DAF7719u);
    EXPECT_EQ (editorui::swirlKey (-1), 0x53A9B4FBu);
    EXPECT_EQ (editorui::swirlKey (std::numeric_limits<std::int32_t>::min()), 0x80000000u);

    struct Case
    {
        float radius;
        float width;
    };

    // The width is clamped to 1.2 for small radii and 2.2 for large ones; a radius of 50 gives
    // 1.4, between the two.
    for (const auto& c :
         { Case{ 10.0f, 1.2f }, Case{ 30.0f, 1.2f }, Case{ 50.0f, 1.4f }, Case{ 100.0f, 2.2f }, Case{ 400.0f, 2.2f } })
        EXPECT_FLOAT_EQ (editorui::swirlLineWidth (c.radius), c.width) << c.radius;
}

TEST (SwirlGeometry, BandClosesAtBothEndsAndPeaksAtFiveElevenths)
{
    auto s = roundSwirl();
    const SwirlGeometry geo (s, 0.0f);
    const auto R = s.radius;

    // The band is zero at both ends and peaks at thickness × radius, which is 0.56 × 67.6 ≈ 37.9
    // px here, at u = 5/11.
    EXPECT_EQ (geo.bandThickness (0.0f), 0.0f);
    EXPECT_EQ (geo.bandThickness (1.0f), 0.0f);
    EXPECT_NEAR (geo.bandThickness (5.0f / 11.0f), s.thickness * R, 0.001f * s.thickness * R);
    EXPECT_LT (geo.bandThickness (0.4f), geo.bandThickness (5.0f / 11.0f));
    EXPECT_LT (geo.bandThickness (0.5f), geo.bandThickness (5.0f / 11.0f));

    // Level 0 and 1 are the band's inner and outer edges around the core radius.
    for (const auto u : { 0.2f, 0.6f })
    {
        // level (u, 0) and level (u, 1) differ by exactly the band thickness, and level 0.5 is the
        // core radius.
        EXPECT_FLOAT_EQ (geo.level (u, 1.0f) - geo.level (u, 0.0f), geo.bandThickness (u));
        EXPECT_FLOAT_EQ (geo.level (u, 0.5f), geo.coreRadius (u));
    }

    // The pinch closes the spiral in from 60 % to 38 % of the radius at its end.
    EXPECT_FLOAT_EQ (geo.coreRadius (0.0f), R);
    // With radius 67.6 the end is 40.56 px without pinch and 25.688 px at full pinch.
    EXPECT_FLOAT_EQ (geo.coreRadius (1.0f), 0.6f * R);
    s.pinch = 1.0f;
    EXPECT_FLOAT_EQ (SwirlGeometry (s, 0.0f).coreRadius (1.0f), 0.38f * R);
}

TEST (SwirlGeometry, AngleGrowsClockwiseOnScreenAndStretchScalesEachAxis)
{
    auto s = roundSwirl();
    s.turns = 1.0f;
    s.spin = 0.5f;
    s.stretchX = 2.0f;
    s.stretchY = 0.5f;
    const SwirlGeometry geo (s, 0.0f);

    // angle (u) is spin + 2π × turns × u: 0.5 at the start and 2π + 0.5 after one full turn.
    EXPECT_FLOAT_EQ (geo.angle (0.0f), 0.5f);
    EXPECT_FLOAT_EQ (geo.angle (1.0f), 6.2831855f + 0.5f);

    s.spin = 0.0f;
    const SwirlGeometry still (s, 0.0f);
    // Offsets are scaled by stretchX across and stretchY down, so radius 10 gives 20 px right and
    // 5 px down.
    const auto right = still.point (0.0f, 10.0f);
    const auto down = still.point (0.25f, 10.0f); // a quarter turn on: below the centre, y pointing down
    EXPECT_NEAR (right.x, s.centre.x + 20.0f, 1.0e-4f);
    EXPECT_NEAR (right.y, s.centre.y, 1.0e-4f);
    EXPECT_NEAR (down.x, s.centre.x, 1.0e-4f);
    EXPECT_NEAR (down.y, s.centre.y + 5.0f, 1.0e-4f);
}

//==============================================================================
TEST (DropPhase, IsTheFractionOfTheCycleCountWithItsSign)
{
    struct Case
    {
        float clock, speed, offset, phase;
    };

    // Worked: 1.0 × 0.55 + 0.9 = 1.45, giving 0.45; −2.5 × 0.6 + 0 = −1.5, giving −0.5.
    const Case cases[] = {
        { 0.0f, 0.7f, 0.25f, 0.25f }, { 2.0f, 0.75f, 0.5f, 0.0f }, // exactly at a wrap: back at the start
        { 1.0f, 0.55f, 0.9f, 0.45f }, { -0.3f, 1.0f, 0.1f, -0.2f }, // before clock zero the phase is negative
        { -2.5f, 0.6f, 0.0f, -0.5f },
    };

    for (const auto& c : cases)
    {
        const auto p = editorui::dropPhase (c.clock, c.speed, c.offset);
        EXPECT_NEAR (p, c.phase, 1.0e-5f) << c.clock << " " << c.speed << " " << c.offset;
        // Whatever the inputs, the phase must stay strictly between −1 and 1.
        EXPECT_GT (p, -1.0f);
        EXPECT_LT (p, 1.0f);
    }
}

namespace
{
    /** Distance of a drop beyond the crest at its bump, in radii, and its size as a fraction of full size. */
    struct DropPlace
    {
        float beyondCrest;
        float sizeFraction;
        // The alpha the drop reports, carried along unchanged.
        float alpha;
    };

    DropPlace placeOf (const SpirrowArt::Swirl& s, float clock, int j)
    {
        const SwirlGeometry geo (s, clock);
        const auto d = geo.drop (j);
        // Drop j sits on bump j % 8, so drops j and j + 8 share a bump.
        const auto m = geo.bumps[(size_t) (j % 8)].centre;
        // Full size runs from 0.035 to 0.065 radii, chosen by hash.
        const auto fullSize = s.radius * (0.035f + 0.03f * hashOf (geo.base, (std::uint32_t) j, 0xE375F6AAu));

        // Distance from the swirl's centre minus the crested edge at the bump's centre, in radii.
        return { (d.centre.getDistanceFrom (s.centre) - geo.crestedEdge (m)) / s.radius, d.size / fullSize, d.alpha };
    }
} // namespace

TEST (SwirlDrops, WrapSendsTheDropBackToTheCrestAtFullSize)
{
    const auto s = roundSwirl();
    const auto base = editorui::swirlKey (s.seed);

    for (const int j : { 0, 9, 15 })
    {
        // Speed and offset come from the same hashes the drop tests expect the geometry to use.
        const auto speed = 0.55f + 0.3f * hashOf (base, (std::uint32_t) j, 0xDE73159Bu);
        const auto offset = hashOf (base, (std::uint32_t) j, 0x8AC960A0u);
        // A wrap happens when clock × speed + offset reaches a whole number; the first is at (1 −
        // offset) / speed and one more period, 1 / speed, gives the second.
        const auto wrap = (1.0f - offset) / speed + 1.0f / speed; // the second wrap, well clear of clock 0

        // Just before the wrap the drop is out at about 0.59 radii, at 45 % size and almost
        // invisible; just after, it is back near the crest at full size and fully opaque.
        const auto before = placeOf (s, wrap - 0.004f, j);
        const auto after = placeOf (s, wrap + 0.002f, j);
        // A third of a cycle before the wrap the drop is still fully opaque.
        const auto twoThirds = placeOf (s, wrap - 1.0f / (3.0f * speed) - 0.002f, j);

        EXPECT_NEAR (before.beyondCrest, 0.59f, 0.01f) << j;
        EXPECT_NEAR (before.sizeFraction, 0.45f, 0.01f) << j;
        EXPECT_LT (before.alpha, 0.05f) << j;

        EXPECT_NEAR (after.beyondCrest, 0.04f, 0.01f) << j;
        EXPECT_NEAR (after.sizeFraction, 1.0f, 0.01f) << j;
        EXPECT_EQ (after.alpha, 1.0f) << j;

        EXPECT_FLOAT_EQ (twoThirds.alpha, 1.0f) << j;
    }
}

TEST (SwirlDrops, BeforeTheirFirstCycleTheyHangAtTheCrestLargerAndOpaque)
{
    const auto s = roundSwirl();
    const auto base = editorui::swirlKey (s.seed);

    for (const auto clock : { -3.7f, -12.5f })
    {
        for (int j = 0; j < SwirlGeometry::numDrops; ++j)
        {
            const auto speed = 0.55f + 0.3f * hashOf (base, (std::uint32_t) j, 0xDE73159Bu);
            const auto offset = hashOf (base, (std::uint32_t) j, 0x8AC960A0u);

            // Only drops whose cycle count is still negative at this clock, meaning before their
            // first cycle, are checked.
            if (clock * speed + offset >= 0.0f)
                continue;

            const auto place = placeOf (s, clock, j);
            EXPECT_LT (place.beyondCrest, 0.04f) << clock << " " << j;
            EXPECT_GT (place.sizeFraction, 1.0f) << clock << " " << j;
            EXPECT_EQ (place.alpha, 1.0f) << clock << " " << j;
        }
    }
}
