/*
 * Tests the card editor window: its size limits, how it scales the card surface, which areas each
 * timer tick marks dirty, how the shown level eases toward the feed, and how pointer events reach
 * the surface. Each test builds an editor through the fixture's make, which puts a RepaintRecorder
 * in the surface's repaint path so that dirty areas can be read back instead of painted. Timer
 * ticks are driven by hand through tick, which keeps only the areas of the last tick it runs.
 * Texts and the header level are polled on every fourth tick, while the picture is marked dirty on
 * every tick.
 */
#include "SurfaceTestSupport.h"
#include "SyntheticMouse.h"

#include "card/CardEditor.h"

#include <gtest/gtest.h>

using namespace surfacetest;
using cardui::CardEditor;
using controltest::eventOn;

namespace
{
    /** Sits in the surface's repaint path and notes every area marked dirty,
        in card coordinates, without painting anything. */
    struct RepaintRecorder final : public juce::CachedComponentImage
    {
        void paint (juce::Graphics&) override {}
        // A whole-component repaint is recorded as the full 440 by 614 card, so saw can match it
        // like any other area.
        bool invalidateAll() override { areas.push_back ({ 0, 0, 440, 614 }); return false; }
        bool invalidate (const juce::Rectangle<int>& area) override { areas.push_back (area); return false; }
        void releaseResources() override {}

        // Matches only an exactly equal rectangle, so a test that checks for the header fails if a
        // larger or shifted area was marked instead.
        bool saw (juce::Rectangle<int> area) const
        {
            return std::find (areas.begin(), areas.end(), area) != areas.end();
        }

        std::vector<juce::Rectangle<int>> areas;
    };

    // The exact card-coordinate areas the editor is expected to mark dirty for the header, the
    // ribbon and the picture.
    const juce::Rectangle<int> header { 14, 12, 412, 48 };
    const juce::Rectangle<int> ribbon { 50, 307, 340, 21 };
    const juce::Rectangle<int> picture { 26, 62, 388, 238 };

    struct Editor : public ::testing::Test
    {
        // Each editor gets a fresh recorder. With no feed passed, the editor falls back on its own
        // defaultFeed.
        std::unique_ptr<CardEditor> make (cardui::CardSpec spec, cardui::VuFeed* feed = nullptr)
        {
            auto editor = std::make_unique<CardEditor> (processor, std::move (spec), feed);
            recorder = new RepaintRecorder();
            editor->surface.setCachedComponentImage (recorder);
            return editor;
        }

        /** Steps the clock; returns what the last tick marked dirty. */
        std::vector<juce::Rectangle<int>> tick (CardEditor& editor, int times = 1)
        {
            // The areas are cleared before every tick, so after several ticks only the last tick's
            // areas remain.
            for (int i = 0; i < times; ++i)
            {
                recorder->areas.clear();
                editor.timerCallback();
            }

            return recorder->areas;
        }

        TarvenceAudioProcessor processor;
        RepaintRecorder* recorder = nullptr; // owned by the surface
    };
}

//==============================================================================
TEST_F (Editor, StartsAtCardSizeWithItsOwnFeed)
{
    auto editor = make ({});

    EXPECT_EQ (editor->getWidth(), 440);
    EXPECT_EQ (editor->getHeight(), 614);
    EXPECT_EQ (editor->feed, &editor->defaultFeed);
    EXPECT_EQ (editor->surface.getParentComponent(), editor.get());
    EXPECT_EQ (editor->surface.getBounds(), juce::Rectangle<int> (0, 0, 440, 614));
    EXPECT_TRUE (editor->surface.getTransform().isIdentity());
    EXPECT_TRUE (editor->isResizable());
    EXPECT_FLOAT_EQ (editor->shownLevel, 0.0f);
    EXPECT_EQ (editor->tick, 0);
    EXPECT_FLOAT_EQ (editor->surface.levelSource(), 0.0f);
}

TEST_F (Editor, ResizeLimitsAndFixedRatio)
{
    auto editor = make ({});
    auto* constrainer = editor->getConstrainer();
    ASSERT_NE (constrainer, nullptr);

    // The limits are 0.75 and 2 times the 440 by 614 card: 461 is 460.5 rounded, and the fixed
    // ratio is 440 / 614.
    EXPECT_EQ (constrainer->getMinimumWidth(), 330);
    EXPECT_EQ (constrainer->getMinimumHeight(), 461);
    EXPECT_EQ (constrainer->getMaximumWidth(), 880);
    EXPECT_EQ (constrainer->getMaximumHeight(), 1228);
    EXPECT_NEAR (constrainer->getFixedAspectRatio(), 0.7166124, 1.0e-7);

    editor->setBoundsConstrained ({ 0, 0, 2000, 2000 });
    EXPECT_EQ (editor->getWidth(), 880);
    EXPECT_EQ (editor->getHeight(), 1228);

    editor->setBoundsConstrained ({ 0, 0, 100, 100 });
    EXPECT_EQ (editor->getWidth(), 330);
    EXPECT_EQ (editor->getHeight(), 461);
}

TEST_F (Editor, CardIsScaledToTheWindowsWidth)
{
    auto editor = make ({});

    // The scale is the window width over 440. For example, 660 gives 1.5 and a window height of
    // roundToInt (660 * 614 / 440) = 921.
    for (const auto& [width, scale] : { std::pair<int, float> { 330, 0.75f }, { 880, 2.0f }, { 440, 1.0f }, { 660, 1.5f } })
    {
        editor->setSize (width, juce::roundToInt ((float) width * 614.0f / 440.0f));
        const auto t = editor->surface.getTransform();
        EXPECT_FLOAT_EQ (t.mat00, scale) << width;
        EXPECT_FLOAT_EQ (t.mat11, scale) << width;
        EXPECT_FLOAT_EQ (t.mat02, 0.0f);
        EXPECT_FLOAT_EQ (t.mat01, 0.0f);
        // The surface keeps its card size at every scale, and only its transform grows or shrinks
        // it, with no translation.
        EXPECT_EQ (editor->surface.getBounds(), juce::Rectangle<int> (0, 0, 440, 614)) << width;
    }
}

TEST_F (Editor, DrawsTheCardAtItsScale)
{
    auto spec = [] {
        cardui::CardSpec s;
        s.title = "Scaled";
        s.rows = plainRows (3);
        s.slots = staticSlots (2);
        return s;
    };

    auto editor = make (spec());
    // Without the recorder, repaints reach the surface again, so render draws real pixels.
    editor->surface.setCachedComponentImage (nullptr);

    for (const auto scale : { 0.75f, 2.0f })
    {
        editor->setSize (juce::roundToInt (440.0f * scale), juce::roundToInt (614.0f * scale));
        const auto windowImage = render (*editor);

        // The same card drawn on its own at that pixel scale.
        const auto cardImage = render (editor->surface, scale);

        int compared = 0, differing = 0;

        // Every third pixel is compared, leaving out the last 30 rows and columns. Fewer than one
        // sample in 200 may differ by more than 8.
        for (int y = 0; y < cardImage.getHeight() - 30; y += 3)
            for (int x = 0; x < cardImage.getWidth() - 30; x += 3)
            {
                ++compared;
                differing += channelDistance (windowImage.getPixelAt (x, y), cardImage.getPixelAt (x, y)) > 8 ? 1 : 0;
            }

        EXPECT_LT (differing, compared / 200) << scale;
        EXPECT_TRUE (near (windowImage.getPixelAt (0, windowImage.getHeight() / 2), cardui::Theme().edge, 3)) << scale;
    }

    // Where the card does not reach, the window's own dark fill shows: above and below
    // it in a window taller than the card's ratio.
    editor->setSize (330, 500);
    // At width 330 the card is about 460.5 pixels high, so a 500-pixel window leaves about 40
    // spare rows. Both y 5 and y 495 fall among them.
    const auto taller = render (*editor);
    EXPECT_TRUE (near (taller.getPixelAt (165, 5), juce::Colour (0xFF1C1C1E), 2));
    EXPECT_TRUE (near (taller.getPixelAt (165, 495), juce::Colour (0xFF1C1C1E), 2));
}

//==============================================================================
TEST_F (Editor, PicturePaintsEveryTickAndTextsArePolledEveryFourth)
{
    int headerCalls = 0, ribbonCalls = 0;
    cardui::CardSpec spec;
    spec.header = [&] { ++headerCalls; return std::make_pair (juce::String ("1.0"), juce::String ("ms")); };
    spec.ribbon = [&] { ++ribbonCalls; return juce::String ("text"); };
    auto editor = make (std::move (spec));

    for (int i = 1; i <= 3; ++i)
    {
        // Ticks 1 to 3 are not poll ticks, so the header and ribbon functions are not called and
        // only the picture is dirty.
        const auto dirty = tick (*editor);
        EXPECT_EQ (dirty, std::vector<juce::Rectangle<int>> { picture }) << "tick " << i;
    }

    EXPECT_EQ (headerCalls, 0);
    EXPECT_EQ (ribbonCalls, 0);

    // Tick 4 is the first poll. It calls each text function once and, the texts being new,
    // repaints the header and the ribbon as well as the picture.
    const auto fourth = tick (*editor);
    EXPECT_TRUE (recorder->saw (picture));
    EXPECT_TRUE (recorder->saw (header));
    EXPECT_TRUE (recorder->saw (ribbon));
    EXPECT_EQ (fourth.size(), 3u);
    EXPECT_EQ (headerCalls, 1);
    EXPECT_EQ (ribbonCalls, 1);
    EXPECT_EQ (editor->lastHeaderText, "1.0");
    EXPECT_EQ (editor->lastRibbonText, "text");

    // Unchanged texts and a still level: the next polls repaint only the picture.
    for (int i = 5; i <= 12; ++i)
        EXPECT_EQ (tick (*editor), std::vector<juce::Rectangle<int>> { picture }) << "tick " << i;

    // Ticks 8 and 12 are the only further polls, which makes three calls each.
    EXPECT_EQ (headerCalls, 3);
    EXPECT_EQ (ribbonCalls, 3);
}

TEST_F (Editor, PictureComponentIsRepaintedEveryTick)
{
    cardui::CardSpec spec;
    spec.art = [] { return std::make_unique<FlatPicture> (juce::Colours::green); };
    auto editor = make (std::move (spec));

    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ (tick (*editor), std::vector<juce::Rectangle<int>> { picture }) << "tick " << i;
}

TEST_F (Editor, FirstPollRepaintsTheHeaderAlwaysAndTheRibbonOnlyForText)
{
    auto editor = make ({});

    // Three quiet ticks, then the fourth is the first poll. Even with no header function it
    // repaints the header, but not the ribbon, which has no text.
    tick (*editor, 3);
    tick (*editor);

    EXPECT_TRUE (recorder->saw (header));
    EXPECT_FALSE (recorder->saw (ribbon));
    EXPECT_FLOAT_EQ (editor->lastHeaderLevel, 0.0f);

    tick (*editor, 4);
    EXPECT_FALSE (recorder->saw (header));
}

TEST_F (Editor, HeaderRepaintsWhenItsTextChanges)
{
    juce::String value = "1.0";
    cardui::CardSpec spec;
    spec.header = [&value] { return std::make_pair (value, juce::String ("ms")); };
    auto editor = make (std::move (spec));

    tick (*editor, 4);
    value = "1.1";
    tick (*editor, 3);
    // Ticks 5 to 7 fall between polls, so the changed value is not seen until tick 8.
    EXPECT_FALSE (recorder->saw (header)) << "between polls nothing is asked";
    tick (*editor);
    EXPECT_TRUE (recorder->saw (header));
    EXPECT_FALSE (recorder->saw (ribbon));
}

TEST_F (Editor, LevelEasesTowardTheFeedAndMovesTheHeader)
{
    cardui::VuFeed feed;
    feed.gainReduction = 5.0f;

    cardui::CardSpec spec;
    spec.header = [] { return std::make_pair (juce::String ("same"), juce::String ("ms")); };
    auto editor = make (std::move (spec), &feed);

    EXPECT_EQ (editor->feed, &feed);
    // The shown level starts at the feed's value instead of easing up from zero.
    EXPECT_FLOAT_EQ (editor->shownLevel, 5.0f);
    EXPECT_FLOAT_EQ (editor->surface.levelSource(), 5.0f);

    tick (*editor, 4); // first poll
    EXPECT_FLOAT_EQ (editor->lastHeaderLevel, 5.0f);

    feed.gainReduction = 5.3f;
    tick (*editor);
    // One tick moves the level 0.036 toward 5.3, which is 12% of the 0.3 gap.
    EXPECT_NEAR (editor->shownLevel, 5.036f, 1.0e-5f);

    // 5.0 -> about 5.12 after four ticks: more than 0.04, so the poll repaints.
    tick (*editor, 3);
    EXPECT_TRUE (recorder->saw (header));

    // A level that settles moves by less than 0.04 between polls: no repaint.
    feed.gainReduction = editor->shownLevel + 0.05f;
    // Four ticks close about 1 - 0.88^4, or 40%, of a 0.05 gap, which is about 0.02. That is under
    // the 0.04 that makes a poll repaint the header.
    tick (*editor, 4);
    EXPECT_FALSE (recorder->saw (header));
}

TEST_F (Editor, NullFeedNeverMovesTheLevel)
{
    auto editor = make ({});
    tick (*editor, 40);
    EXPECT_FLOAT_EQ (editor->shownLevel, 0.0f);
    EXPECT_FLOAT_EQ (editor->defaultFeed.needle.load(), 0.0f);
    // The default feed stays at rest across 40 ticks: needle at zero, mode 1, switched on, at 48
    // kHz.
    EXPECT_EQ (editor->defaultFeed.mode.load(), 1);
    EXPECT_TRUE (editor->defaultFeed.on.load());
    EXPECT_EQ (editor->defaultFeed.sampleRate, 48000.0);
}

TEST_F (Editor, TickCounterWraps)
{
    auto editor = make ({});
    // One tick takes the counter from the int32 maximum to its minimum, -2^31. Being a multiple of
    // four, that makes the tick a poll.
    editor->tick = std::numeric_limits<std::int32_t>::max();
    tick (*editor);
    EXPECT_EQ (editor->tick, std::numeric_limits<std::int32_t>::min());
    EXPECT_TRUE (recorder->saw (header)) << "the wrapped count is a multiple of four";
}

//==============================================================================
TEST_F (Editor, PointerOverTheCardOrItsChildrenMovesTheFocus)
{
    cardui::CardSpec spec;
    spec.rows = plainRows (7);
    auto editor = make (std::move (spec));
    editor->setSize (880, 1228);

    editor->mouseMove (eventOn (*editor, { 100.0f, 300.0f }));
    EXPECT_TRUE (editor->surface.hover);
    // At 880 by 1228 the scale is 2, so window point (100, 300) is card point (50, 150). Hover
    // repaints the whole card.
    EXPECT_EQ (editor->surface.mouse, juce::Point<float> (50.0f, 150.0f));
    EXPECT_TRUE (recorder->saw ({ 0, 0, 440, 614 }));

    auto* row = editor->surface.rows[2];
    editor->mouseDrag (eventOn (*row, { 10.0f, 5.0f }));
    // The row's x = 10 lands at card x 30, which places this row at x 20 on the card.
    EXPECT_EQ (editor->surface.mouse, juce::Point<float> (30.0f, (float) row->getY() + 5.0f));

    // Moving from the card onto a row is no exit.
    editor->mouseExit (eventOn (*row, { 10.0f, 5.0f }));
    EXPECT_TRUE (editor->surface.hover);

    // Leaving across any edge clears it, even by less than one card unit past the
    // left or top edge (half a window pixel at this size).
    for (const auto exit : { juce::Point<float> (881.0f, 20.0f), { -1.0f, 20.0f }, { 20.0f, -1.0f }, { 20.0f, 1229.0f } })
    {
        // Hover is set again before each exit, so every edge is tested from the same state. An
        // exit resets the mouse to the origin and repaints the whole card.
        editor->mouseMove (eventOn (*editor, { 100.0f, 300.0f }));
        ASSERT_TRUE (editor->surface.hover);

        recorder->areas.clear();
        editor->mouseExit (eventOn (*editor, exit));
        EXPECT_FALSE (editor->surface.hover) << exit.toString();
        EXPECT_EQ (editor->surface.mouse, juce::Point<float>()) << exit.toString();
        EXPECT_TRUE (recorder->saw ({ 0, 0, 440, 614 })) << exit.toString();
    }
}
