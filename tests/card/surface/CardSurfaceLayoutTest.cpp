/*
 * Checks where CardSurface places its children and how it seeds its sparkles. Each surface is
 * built from a CardSpec together with a processor and a VuFeed held by the fixture. Rows are
 * spread down a fixed band and slots across a bottom bar. The meter is the picture unless the
 * spec's art factory returns a component, and the meter reads the shared feed whenever it is
 * asked. The sparkle tests tie the pattern to juce::Random seeded from the title's hash, so equal
 * titles give equal patterns.
 */
#include "card/SurfaceTestSupport.h"

#include "card/surface/CardSurface.h"

#include <gtest/gtest.h>

using namespace surfacetest;
using cardui::CardSurface;

namespace
{
    struct SurfaceLayout : public ::testing::Test
    {
        // Every surface shares the fixture's processor and feed, so a test can change the feed
        // after construction and see the meter follow it.
        std::unique_ptr<CardSurface> make (cardui::CardSpec spec)
        {
            return std::make_unique<CardSurface> (processor, std::move (spec), feed);
        }

        TarvenceAudioProcessor processor;
        cardui::VuFeed feed;
    };
}

//==============================================================================
TEST_F (SurfaceLayout, RowsShareTheBandFrom340To540)
{
    // One case per row count: the height each row gets and the top of every row. All rows sit at x
    // 20 and are 400 wide.
    struct Case
    {
        int count;
        int height;
        std::vector<int> tops;
    };

    // When rows fill the 200-pixel band it is split evenly with rounding. For 7 rows each gets
    // 200/7 ≈ 28.6, so heights are 29 and tops are 340 + round(i × 28.6), giving 369, 397 and 426.
    // In these cases heights stop at 60 and fewer rows are centred: three rows use 180 pixels and
    // start at 340 + 10 = 350, and one row starts at 340 + 70 = 410.
    const Case cases[] = {
        { 7, 29, { 340, 369, 397, 426, 454, 483, 511 } },
        { 8, 25, { 340, 365, 390, 415, 440, 465, 490, 515 } },
        { 4, 50, { 340, 390, 440, 490 } },
        { 3, 60, { 350, 410, 470 } },
        { 1, 60, { 410 } },
    };

    for (const auto& c : cases)
    {
        cardui::CardSpec spec;
        spec.rows = plainRows (c.count);
        auto surface = make (std::move (spec));

        // The constructor alone has to create and place the rows, since this test never sizes the
        // surface or calls resized.
        ASSERT_EQ (surface->rows.size(), c.count);

        for (int i = 0; i < c.count; ++i)
        {
            const auto* row = surface->rows[i];
            EXPECT_EQ (row->getBounds(), juce::Rectangle<int> (20, c.tops[(size_t) i], 400, c.height))
                << c.count << " rows, row " << i;
            EXPECT_EQ (row->getParentComponent(), surface.get());
            EXPECT_TRUE (row->isVisible());
        }
    }
}

TEST_F (SurfaceLayout, SlotsShareTheBottomBar)
{
    // The bar runs from x 22 to 418, 396 pixels, divided by the slot count: 132 each for three
    // slots and 198 for two. y 548 and height 26 hold for every count.
    const std::pair<int, std::vector<juce::Rectangle<int>>> cases[] = {
        { 3, { { 22, 548, 132, 26 }, { 154, 548, 132, 26 }, { 286, 548, 132, 26 } } },
        { 1, { { 22, 548, 396, 26 } } },
        { 2, { { 22, 548, 198, 26 }, { 220, 548, 198, 26 } } },
    };

    for (const auto& [count, expected] : cases)
    {
        cardui::CardSpec spec;
        spec.slots = staticSlots (count);
        auto surface = make (std::move (spec));

        ASSERT_EQ (surface->slots.size(), count);

        for (int i = 0; i < count; ++i)
        {
            EXPECT_EQ (surface->slots[i]->getBounds(), expected[(size_t) i]) << count << " slots, slot " << i;
            EXPECT_TRUE (surface->slots[i]->isVisible());
        }
    }
}

TEST_F (SurfaceLayout, DefaultCardShowsTheMeterAndNothingElse)
{
    // An empty spec gives a surface that sizes itself to 440 × 614, with the meter as its only
    // child in the picture area at (26, 62, 388, 238). picture() returns the meter when no art was
    // made.
    auto surface = make ({});

    EXPECT_EQ (surface->getBounds(), juce::Rectangle<int> (0, 0, 440, 614));
    EXPECT_EQ (surface->getNumChildComponents(), 1);
    EXPECT_EQ (surface->meter.getParentComponent(), surface.get());
    EXPECT_TRUE (surface->meter.isVisible());
    EXPECT_EQ (surface->meter.getBounds(), juce::Rectangle<int> (26, 62, 388, 238));
    EXPECT_EQ (surface->art, nullptr);
    EXPECT_EQ (&surface->picture(), &surface->meter);
    EXPECT_EQ (surface->rows.size(), 0);
    EXPECT_EQ (surface->slots.size(), 0);
    // Hover starts off and the pointer at the origin, the state the paint tests treat as resting.
    EXPECT_FALSE (surface->hover);
    EXPECT_EQ (surface->mouse, juce::Point<float>());
}

TEST_F (SurfaceLayout, PictureFactoryIsCalledOnceAndReplacesTheMeter)
{
    // calls counts factory invocations, to show that neither the constructor nor the later
    // resized() asks for a second picture.
    int calls = 0;
    juce::Component* made = nullptr;

    cardui::CardSpec spec;
    spec.art = [&]
    {
        ++calls;
        auto c = std::make_unique<FlatPicture> (juce::Colours::green);
        made = c.get();
        return std::unique_ptr<juce::Component> (std::move (c));
    };

    auto surface = make (std::move (spec));
    // Sizing and laying out again must reuse the picture already made rather than calling the
    // factory again.
    surface->setSize (440, 614);
    surface->resized();

    EXPECT_EQ (calls, 1);
    EXPECT_EQ (surface->art.get(), made);
    EXPECT_EQ (made->getParentComponent(), surface.get());
    EXPECT_TRUE (made->isVisible());
    EXPECT_EQ (made->getBounds(), juce::Rectangle<int> (26, 62, 388, 238));
    // Once art replaces the meter, the meter has no parent, so only one component fills the
    // picture area.
    EXPECT_EQ (surface->meter.getParentComponent(), nullptr);
}

TEST_F (SurfaceLayout, FactoryReturningNothingLeavesTheMeter)
{
    cardui::CardSpec spec;
    // A factory returning an empty pointer counts as no art, and the meter stays in place.
    spec.art = [] { return std::unique_ptr<juce::Component>(); };
    auto surface = make (std::move (spec));

    EXPECT_EQ (surface->art, nullptr);
    EXPECT_EQ (surface->meter.getParentComponent(), surface.get());
    EXPECT_EQ (surface->meter.getBounds(), juce::Rectangle<int> (26, 62, 388, 238));
}

TEST_F (SurfaceLayout, MeterReadsTheFeedLiveAndTakesTheCardsEnergy)
{
    cardui::CardSpec spec;
    spec.energy = cardui::Energy::yellow;
    auto surface = make (std::move (spec));

    // Before the feed is touched, the meter reports the feed's starting values: needle 0, mode 1,
    // switched on.
    EXPECT_EQ (surface->meter.face, 5);
    EXPECT_FLOAT_EQ (surface->meter.level(), 0.0f);
    EXPECT_EQ (surface->meter.mode(), 1);
    EXPECT_TRUE (surface->meter.on());

    // The feed is written with no call on the surface, so seeing the new values proves the meter
    // reads the feed on each query.
    feed.needle = 0.42f;
    feed.mode = 3;
    feed.on = false;

    EXPECT_FLOAT_EQ (surface->meter.level(), 0.42f);
    EXPECT_EQ (surface->meter.mode(), 3);
    EXPECT_FALSE (surface->meter.on());
}

//==============================================================================
TEST (SurfaceSparkles, SeventySeededFromTheTitlesHash)
{
    // Adding a suffix to the title changes the hash and therefore the pattern, while the same
    // title reseeds identically.
    const auto a = CardSurface::seedSparkles ("MOSSGRIVE ex");
    const auto again = CardSurface::seedSparkles ("MOSSGRIVE ex");
    const auto other = CardSurface::seedSparkles ("MOSSGRIVE");

    // Seventy sparkles, each inside the 12-pixel margin: x from 12 to 428, y from 12 to 602, size
    // from 1.2 to 3.4.
    ASSERT_EQ (a.size(), 70u);

    for (const auto& s : a)
    {
        EXPECT_GE (s.x, 12.0f);
        EXPECT_LE (s.x, 428.0f);
        EXPECT_GE (s.y, 12.0f);
        EXPECT_LE (s.y, 602.0f);
        EXPECT_GE (s.size, 1.2f);
        EXPECT_LE (s.size, 3.4f);
    }

    auto same = [] (const std::vector<CardSurface::Sparkle>& p, const std::vector<CardSurface::Sparkle>& q)
    {
        return std::equal (p.begin(), p.end(), q.begin(), q.end(), [] (const auto& l, const auto& r)
                           { return l.x == r.x && l.y == r.y && l.size == r.size; });
    };

    EXPECT_TRUE (same (a, again));
    EXPECT_FALSE (same (a, other));

    // Only the hash counts: two titles that share it share their sparkles.
    ASSERT_EQ (juce::String ("Aa").hashCode(), juce::String ("BB").hashCode());
    EXPECT_TRUE (same (CardSurface::seedSparkles ("Aa"), CardSurface::seedSparkles ("BB")));

    // A generator rebuilt from the hash and drawn three times reproduces the first sparkle. So x,
    // y and size are drawn in that order and scaled as 416r + 12, 590r + 12 and 2.2r + 1.2.
    juce::Random reference ((juce::int64) juce::String ("MOSSGRIVE ex").hashCode());
    EXPECT_FLOAT_EQ (a[0].x, reference.nextFloat() * 416.0f + 12.0f);
    EXPECT_FLOAT_EQ (a[0].y, reference.nextFloat() * 590.0f + 12.0f);
    EXPECT_FLOAT_EQ (a[0].size, reference.nextFloat() * 2.2f + 1.2f);
}

TEST_F (SurfaceLayout, SurfaceKeepsTheSparklesOfItsTitle)
{
    cardui::CardSpec spec;
    spec.title = "Card";
    auto surface = make (std::move (spec));

    // The surface must hold the sequence seedSparkles returns for its spec's title; checking the
    // first x and the last size covers both ends.
    const auto expected = CardSurface::seedSparkles ("Card");
    ASSERT_EQ (surface->sparkles.size(), expected.size());
    EXPECT_EQ (surface->sparkles.front().x, expected.front().x);
    EXPECT_EQ (surface->sparkles.back().size, expected.back().size);
}
