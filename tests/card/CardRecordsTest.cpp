/*
 * Checks the plain records that describe a card: how nearestChoice turns a value into an index in
 * a list of labelled values, what a default CardSpec and VuFeed hold, and that copying a CardSpec
 * keeps its rows' function objects and its header callable.
 */
#include "card/CardSpec.h"

#include <gtest/gtest.h>

//==============================================================================
TEST (CardRecords, NearestChoiceTakesTheSmallestDistanceAndTheEarlierOnATie)
{
    const std::vector<cardui::Choice> choices { { "a", 0.0f }, { "b", 0.25f }, { "c", 0.5f }, { "d", 1.0f } };

    struct Case { float value; int expected; };
    // 0.125 lies exactly halfway between 0.0 and 0.25, so the tie goes to the earlier index 0,
    // while 0.126 is nearer 0.25. The same holds at 0.75, which goes to index 2. Values outside
    // the range, -3 and 7, go to the first and last choice.
    const Case cases[] { { -3.0f, 0 }, { 0.0f, 0 }, { 0.125f, 0 }, { 0.126f, 1 }, { 0.375f, 1 },
                         { 0.75f, 2 }, { 0.76f, 3 }, { 7.0f, 3 } };

    for (const auto& c : cases)
        EXPECT_EQ (cardui::nearestChoice (choices, c.value), c.expected) << c.value;

    // Duplicates: the first of them wins.
    EXPECT_EQ (cardui::nearestChoice ({ { "x", 0.5f }, { "y", 0.5f } }, 0.5f), 0);
}

TEST (CardRecords, DefaultsDescribeAnEmptyPlainCardWithAnInertFeed)
{
    // These fail the build, not the run, if Theme's size stops matching 19 colours or Energy's
    // underlying type changes.
    static_assert (sizeof (cardui::Theme) == 19 * sizeof (juce::Colour), "the theme holds exactly 19 colours");
    static_assert (std::is_same_v<std::underlying_type_t<cardui::Energy>, std::int32_t>);

    const cardui::CardSpec card;
    EXPECT_EQ (card.energy, cardui::Energy::plain);
    EXPECT_FALSE (card.grain);
    EXPECT_TRUE (card.rows.empty() && card.slots.empty());
    EXPECT_FALSE (card.ribbon || card.art || card.header);
    EXPECT_EQ (card.theme.body, juce::Colour (0xFFD4D7DB));
    EXPECT_EQ (card.theme.accent, juce::Colour (0xFFC8102E));
    EXPECT_EQ (card.theme.ink, juce::Colour (0x00000000));

    const cardui::VuFeed feed;
    EXPECT_EQ (feed.needle.load(), 0.0f);
    EXPECT_EQ (feed.gainReduction.load(), 0.0f);
    EXPECT_EQ (feed.mode.load(), 1);
    EXPECT_TRUE (feed.on.load());
}

TEST (CardRecords, CopiesCarryTheirFunctionObjects)
{
    cardui::RowSpec row;
    row.id = "mix";
    row.formatter = [] (float v) { return "v=" + juce::String (v); };
    row.choices = { { "half", 0.5f } };

    cardui::CardSpec card;
    card.rows.push_back (row);
    card.header = [] { return std::make_pair (juce::String ("1.0"), juce::String ("ms")); };

    // The copy is const, so the calls below run the copied std::function objects.
    const auto copy = card;
    ASSERT_EQ (copy.rows.size(), 1u);
    EXPECT_EQ (copy.rows[0].formatter (0.5f), "v=0.5");
    EXPECT_EQ (copy.rows[0].choices[0].first, "half");
    EXPECT_EQ (copy.header().second, "ms");
}
