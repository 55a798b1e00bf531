/*
 * Checks the geometry helpers behind the meter faces by walking the Paths they return. outlineOf
 * flattens a Path into its start and line points, and counts subpaths, curve elements and whether
 * the path closes, so the tests can assert point counts and where points lie. The tests cover
 * VuView::bladePath, cardui::moonPath, VuView::cartoonBolt, the storm seed functions,
 * stormCloudCircles, and the night moon's placement from VuView::geometryFor for the card's 388 by
 * 238 picture.
 */
#include "card/meter/VuNightFace.h"
#include "card/meter/VuStormFigures.h"
#include "card/meter/VuView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using cardui::VuView;

namespace
{
    // points holds only the start and line-to positions, in path order; curves counts every
    // element of any other kind.
    struct Outline
    {
        std::vector<juce::Point<float>> points;
        int subPaths = 0;
        int curves = 0;
        bool closed = false;
    };

    // A quadratic or cubic element adds no point and is counted as a curve, so a result with zero
    // curves is a pure polyline.
    Outline outlineOf (const juce::Path& path)
    {
        Outline o;
        juce::Path::Iterator it (path);

        while (it.next())
        {
            using E = juce::Path::Iterator::PathElementType;

            if (it.elementType == E::startNewSubPath)
            {
                ++o.subPaths;
                o.points.push_back ({ it.x1, it.y1 });
            }
            else if (it.elementType == E::lineTo)
            {
                o.points.push_back ({ it.x1, it.y1 });
            }
            else if (it.elementType == E::closePath)
            {
                o.closed = true;
            }
            else
            {
                ++o.curves;
            }
        }

        return o;
    }

    float distance (juce::Point<float> a, juce::Point<float> b)
    {
        return a.getDistanceFrom (b);
    }

    // c is the centre and R the outer radius; from and to bound the arc and width sets the
    // sliver's depth.
    struct BladeCase
    {
        juce::Point<float> c;
        float R, from, to, width;
    };

    // The night face's first and third blades for the card's picture, and a reversed one.
    const BladeCase bladeCases[] = {
        { { 271.6f, 345.1f }, 309.4f, -58.0f, -8.0f, 13.0f },
        { { 97.0f, -130.9f }, 309.4f, 95.0f, 150.0f, 12.0f },
        { { 194.0f, 499.8f }, 323.68f, 24.0f, -22.0f, 7.0f },
    };
}

//==============================================================================
TEST (BladePath, OpenArcIs49PointsOnTheOuterRadius)
{
    for (const auto& b : bladeCases)
    {
        const auto o = outlineOf (VuView::bladePath (b.c, b.R, b.from, b.to, b.width, 1.0f));

        // With 1.0 as the last argument an open arc is expected: 49 points, all on radius R within
        // 0.1 % of R, and no close.
        EXPECT_EQ (o.points.size(), 49u);
        EXPECT_EQ (o.subPaths, 1);
        EXPECT_FALSE (o.closed);

        for (const auto& p : o.points)
            EXPECT_NEAR (distance (p, b.c), b.R, 1.0e-3f * b.R);
    }
}

TEST (BladePath, ClosedSliverIs98PointsWhoseInnerEdgeMeetsTheArcEnds)
{
    // Both 0 and -1 as the last argument are expected to give the closed sliver.
    for (const auto open : { 0.0f, -1.0f })
    {
        for (const auto& b : bladeCases)
        {
            const auto o = outlineOf (VuView::bladePath (b.c, b.R, b.from, b.to, b.width, open));

            // 98 points are 49 on the outer arc, indices 0 to 48, then 49 on the inner edge,
            // indices 49 to 97, all straight lines.
            ASSERT_EQ (o.points.size(), 98u);
            EXPECT_EQ (o.subPaths, 1);
            EXPECT_EQ (o.curves, 0);
            EXPECT_TRUE (o.closed);

            // Exact: the profile is zero at both ends, so no seam shows at the tips.
            EXPECT_EQ (o.points[49], o.points[48]);
            // The last inner point must equal the first outer point exactly, so the outline closes
            // on itself.
            EXPECT_EQ (o.points[97], o.points[0]);

            // Deepest in the middle of the inner edge (t = 0.5 sits at index 49 + 24).
            EXPECT_NEAR (distance (o.points[73], b.c), b.R - b.width, 1.0e-3f * b.R);
        }
    }
}

TEST (BladePath, ReversedAnglesGiveTheSameSliver)
{
    const juce::Point<float> c (120.0f, 300.0f);
    // Only the bounds are compared, to within 0.001, since the two slivers may list their points
    // in opposite order.
    const auto forward = VuView::bladePath (c, 250.0f, -30.0f, 20.0f, 9.0f, 0.0f).getBounds();
    const auto backward = VuView::bladePath (c, 250.0f, 20.0f, -30.0f, 9.0f, 0.0f).getBounds();

    EXPECT_NEAR (forward.getX(), backward.getX(), 1.0e-3f);
    EXPECT_NEAR (forward.getY(), backward.getY(), 1.0e-3f);
    EXPECT_NEAR (forward.getRight(), backward.getRight(), 1.0e-3f);
    EXPECT_NEAR (forward.getBottom(), backward.getBottom(), 1.0e-3f);
}

//==============================================================================
TEST (MoonPath, CrossingCirclesGiveAClosedCrescentWithItsBiteTowardsTheSecondCircle)
{
    const juce::Point<float> c1 (36.86f, 52.36f);
    const auto r1 = 28.56f;
    // c2 sits 0.43 r1 to the right of c1 and 0.23 r1 above it, with r2 = 0.95 r1; c1 and r1 match
    // the night moon the NightFace test expects.
    const juce::Point<float> c2 (c1.x + 0.43f * r1, c1.y - 0.23f * r1);
    const auto r2 = 0.95f * r1;

    const auto o = outlineOf (cardui::moonPath (c1, r1, c2, r2));

    // 65 points on the outer arc of the first circle, then 64 on the inner arc of the second
    // circle.
    ASSERT_EQ (o.points.size(), 65u + 64u);
    EXPECT_EQ (o.subPaths, 1);
    EXPECT_TRUE (o.closed);

    // Every outer point lies on the first circle and outside or on the second, so the outer arc
    // never enters the bite.
    for (size_t i = 0; i < 65; ++i)
    {
        EXPECT_NEAR (distance (o.points[i], c1), r1, 1.0e-3f);
        EXPECT_GE (distance (o.points[i], c2), r2 - 1.0e-3f) << "outer arc must run outside the bite, point " << i;
    }

    for (size_t i = 65; i < o.points.size(); ++i)
    {
        EXPECT_NEAR (distance (o.points[i], c2), r2, 1.0e-3f);
        EXPECT_LE (distance (o.points[i], c1), r1 + 1.0e-3f) << "inner arc must face c1, point " << i;
    }

    // The outer arc ends where the inner arc begins, and the inner arc closes back on the start.
    EXPECT_NEAR (distance (o.points[64], c2), r2, 1.0e-3f);
    // The last inner point comes back to within 0.001 of the first outer point.
    EXPECT_LT (distance (o.points.back(), o.points.front()), 1.0e-3f);
}

TEST (MoonPath, SeparateCirclesStillGiveAClosedPath)
{
    // The centres are 30 apart and the radii are 10 and 5, so the circles never meet; c1's point
    // nearest c2 is (10, 0) and c2's point nearest c1 is (25, 0).
    const juce::Point<float> c1 (0.0f, 0.0f), c2 (30.0f, 0.0f);
    const auto o = outlineOf (cardui::moonPath (c1, 10.0f, c2, 5.0f));

    ASSERT_EQ (o.points.size(), 129u);
    EXPECT_TRUE (o.closed);

    for (size_t i = 0; i < 65; ++i)
        EXPECT_NEAR (distance (o.points[i], c1), 10.0f, 1.0e-4f);

    // The whole first circle, from and back to its point nearest c2 ...
    EXPECT_LT (distance (o.points[0], { 10.0f, 0.0f }), 1.0e-4f);
    EXPECT_LT (distance (o.points[64], { 10.0f, 0.0f }), 1.0e-4f);
    EXPECT_LT (distance (o.points[32], { -10.0f, 0.0f }), 1.0e-4f);

    // ... then out to the second circle's point nearest c1 and back.
    for (size_t i = 65; i < o.points.size(); ++i)
        EXPECT_LT (distance (o.points[i], { 25.0f, 0.0f }), 1.0e-4f);
}

//==============================================================================
TEST (CartoonBolt, TipIsExactAndEndsFlankTheTop)
{
    struct Case
    {
        // a is the top of the bolt, b its tip, W its width, and seed drives the jitter.
        juce::Point<float> a, b;
        float W, seed;
    };

    // The storm face's two bolts for the card's picture, and some odd ones.
    const Case cases[] = {
        { { 31.04f, 42.84f }, { 19.4f, 133.28f }, 36.86f, 2.0f },
        { { 351.14f, 57.12f }, { 343.38f, 195.54f }, 58.2f, 3.0f },
        { { 0.3f, -7.1f }, { 200.7f, 99.9f }, 13.3f, -0.731f },
        { { 12.345f, 6.789f }, { 12.345f, 401.1f }, 77.7f, 1234.5f },
    };

    for (const auto& c : cases)
    {
        for (const auto mirror : { false, true })
        {
            const auto o = outlineOf (VuView::cartoonBolt (c.a, c.b, c.W, mirror, c.seed));
            const auto side = mirror ? -1.0f : 1.0f;

            // Eleven points with the tip b at index 5. Indices 0 and 10 sit at a's height, 0.19 W
            // to either side, and the sides swap when mirrored. For the first case 0.19 × 36.86 =
            // 7.0034, so the ends sit at x 24.0366 and 38.0434.
            ASSERT_EQ (o.points.size(), 11u);
            EXPECT_TRUE (o.closed);
            EXPECT_EQ (o.points[5], c.b);

            EXPECT_FLOAT_EQ (o.points[0].x, c.a.x - side * 0.19f * c.W);
            EXPECT_FLOAT_EQ (o.points[10].x, c.a.x + side * 0.19f * c.W);
            EXPECT_EQ (o.points[0].y, c.a.y);
            EXPECT_EQ (o.points[10].y, c.a.y);
        }
    }
}

TEST (CartoonBolt, MirrorNegatesEveryOffsetWithTheSameJitter)
{
    const juce::Point<float> a (100.0f, 20.0f), b (80.0f, 180.0f);
    const auto W = 40.0f;

    for (const auto seed : { 2.0f, 3.0f, 0.25f })
    {
        const auto plain = outlineOf (VuView::cartoonBolt (a, b, W, false, seed));
        const auto mirrored = outlineOf (VuView::cartoonBolt (a, b, W, true, seed));

        ASSERT_EQ (plain.points.size(), mirrored.points.size());

        for (size_t i = 0; i < plain.points.size(); ++i)
        {
            const auto p = plain.points[i];
            const auto m = mirrored.points[i];
            // The x of the line from a to b at this vertex's height; the mirrored vertex must lie
            // the same distance from that line on the other side.
            const auto t = (p.y - a.y) / (b.y - a.y);
            const auto lineX = a.x + (b.x - a.x) * t;

            EXPECT_EQ (p.y, m.y);
            EXPECT_NEAR (m.x - lineX, -(p.x - lineX), 1.0e-4f) << "vertex " << i << ", seed " << seed;
        }
    }

    // The jitter is there, and it follows the seed.
    const auto two = outlineOf (VuView::cartoonBolt (a, b, W, false, 2.0f));
    const auto three = outlineOf (VuView::cartoonBolt (a, b, W, false, 3.0f));
    // Seeds 2 and 3 must give different first vertices, so the jitter depends on the seed.
    EXPECT_NE (two.points[1], three.points[1]);
}

//==============================================================================
TEST (StormSeeds, ScaleThenTruncateTowardsZero)
{
    struct Case
    {
        float seed;
        juce::int64 cloud, bolt;
    };

    // The table fits: cloud seed = seed × 100 truncated, plus 3; bolt seed = seed × 1000
    // truncated, plus 11. So 7.004 gives 700 + 3 = 703 and 7004 + 11 = 7015, and -0.005 gives 0 +
    // 3 = 3 and -5 + 11 = 6.
    const Case cases[] = {
        { 7.0f, 703, 7011 },
        { 7.004f, 703, 7015 },
        { 8.0f, 803, 8011 },
        { 2.0f, 203, 2011 },
        { 3.0f, 303, 3011 },
        { -0.005f, 3, 6 },
        { -1.2f, -117, -1189 },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (cardui::stormCloudSeed (c.seed), c.cloud) << c.seed;
        EXPECT_EQ (cardui::cartoonBoltSeed (c.seed), c.bolt) << c.seed;
    }

    // Seeds no painter passes still give a defined generator seed.
    EXPECT_GT (cardui::stormCloudSeed (std::numeric_limits<float>::max()), 0);
    EXPECT_LT (cardui::cartoonBoltSeed (-std::numeric_limits<float>::infinity()), 0);
    EXPECT_EQ (cardui::stormCloudSeed (std::numeric_limits<float>::quiet_NaN()), 3);
}

TEST (StormCloud, NearbySeedsShareACloudAndFarOnesDoNot)
{
    const juce::Point<float> c (40.0f, 30.0f);
    const auto S = 77.6f;

    // 7.0 and 7.004 both scale to cloud seed 703, so their circles must match; 7.01 scales to 704
    // and must differ.
    EXPECT_EQ (cardui::stormCloudCircles (c, S, 7.0f), cardui::stormCloudCircles (c, S, 7.004f));
    EXPECT_NE (cardui::stormCloudCircles (c, S, 7.0f), cardui::stormCloudCircles (c, S, 7.01f));

    // -0.005 truncates to 0, not down to -1.
    EXPECT_EQ (cardui::stormCloudCircles (c, S, -0.005f), cardui::stormCloudCircles (c, S, 0.0f));
    // -0.01 scales to -1, giving cloud seed 2 rather than 3, so its cloud must differ.
    EXPECT_NE (cardui::stormCloudCircles (c, S, -0.005f), cardui::stormCloudCircles (c, S, -0.01f));
}

TEST (StormCloud, EightCirclesStayInsideTheCloudsExtent)
{
    const juce::Point<float> c (200.0f, 100.0f);
    const auto S = 100.0f;

    // 200 seeds from -3 upwards in steps of 0.037, ending near 4.363.
    for (int i = 0; i < 200; ++i)
    {
        const auto seed = -3.0f + 0.037f * (float) i;
        const auto circles = cardui::stormCloudCircles (c, S, seed);
        ASSERT_EQ (circles.size(), 8);

        // Starts empty and takes the first square as it is, then grows by union, so the default
        // rectangle at the origin never enters the extent.
        juce::Rectangle<float> extent;

        for (const auto& square : circles)
        {
            EXPECT_FLOAT_EQ (square.getWidth(), square.getHeight());
            extent = extent.isEmpty() ? square : extent.getUnion (square);
        }

        // The cloud must stay within 0.55 S to either side of c, 0.49 S above it and 0.28 S below
        // it, plus 0.001 slack.
        EXPECT_GE (extent.getX(), c.x - 0.55f * S - 1.0e-3f);
        EXPECT_LE (extent.getRight(), c.x + 0.55f * S + 1.0e-3f);
        EXPECT_GE (extent.getY(), c.y - 0.49f * S - 1.0e-3f);
        EXPECT_LE (extent.getBottom(), c.y + 0.28f * S + 1.0e-3f);

        // Lower row, middle row, then the top circle, each row left to right.
        EXPECT_LT (circles[0].getCentreX(), circles[1].getCentreX());
        EXPECT_LT (circles[4].getCentreX(), circles[6].getCentreX());
        // The last circle is the top one, centred 0.27 S above c.
        EXPECT_FLOAT_EQ (circles[7].getCentreY(), c.y - 0.27f * S);
    }
}

//==============================================================================
TEST (NightFace, MoonSitsAtTheUpperLeftOfTheCardPicture)
{
    // The card picture at the origin; the expected glow radius 59.976 is 2.1 times the moon radius
    // 28.56.
    const auto G = VuView::geometryFor ({ 0.0f, 0.0f, 388.0f, 238.0f });
    const auto moon = cardui::nightMoonFor (G);

    EXPECT_NEAR (moon.centre.x, 36.86f, 1.0e-4f);
    EXPECT_NEAR (moon.centre.y, 52.36f, 1.0e-4f);
    EXPECT_NEAR (moon.radius, 28.56f, 1.0e-4f);
    EXPECT_NEAR (moon.glowRadius(), 59.976f, 1.0e-3f);

    // It follows the bounds, wherever they sit.
    const auto shifted = cardui::nightMoonFor (VuView::geometryFor ({ 10.0f, 20.0f, 388.0f, 238.0f }));
    EXPECT_NEAR (shifted.centre.x, 46.86f, 1.0e-4f);
    EXPECT_NEAR (shifted.centre.y, 72.36f, 1.0e-4f);
}

TEST (MoonPath, ConcentricCirclesGiveNoCrescent)
{
    // A meter of zero height puts both circles on one point; nothing is drawn rather than NaNs.
    EXPECT_TRUE (cardui::moonPath ({ 5.0f, 5.0f }, 10.0f, { 5.0f, 5.0f }, 5.0f).isEmpty());
    // Zero radii on one shared centre must also give an empty path.
    EXPECT_TRUE (cardui::moonPath ({ 5.0f, 5.0f }, 0.0f, { 5.0f, 5.0f }, 0.0f).isEmpty());
}
