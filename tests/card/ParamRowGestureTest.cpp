/*
 * Drives a parameter row through synthetic drags, wheel events, clicks and popup menus. Each test
 * checks the parameter value the row leaves and, through the gesture counter, that every change
 * happened inside a matched begin and end pair. Continuous rows move by dragging and by the wheel.
 * Choice rows with three choices cycle on a click, and rows with five offer a menu instead. Most
 * tests build a processor and a RowRig with a start value, then read the result back with
 * rig.value(). Menu tests install a MenuCapture first, so the menu opens without a display and can
 * be inspected before the message loop runs.
 */
#include "MenuCapture.h"
#include "RowRig.h"
#include "TestProcessor.h"

#include "engine/PluginProcessor.h"

#include <gtest/gtest.h>

using namespace controltest;

namespace
{
    // Every press, drag and click here starts from this point, so the offsets in the cases are
    // relative to it. It lies inside the 400 by 29 bounds the misuse test gives its row.
    constexpr juce::Point<float> pressPoint { 200.0f, 14.0f };
}

//==============================================================================
TEST (ParamRowDrag, MovesFourThousandthsPerPixelRightOrUpInOneGesture)
{
    // The expected values follow 0.004 per pixel from 0.5, with right and up positive: 100 px
    // right gives 0.9, 50 px up gives 0.7 and 60 px left gives 0.26. Shift cuts the rate to a
    // tenth, so 100 px gives 0.54. Results beyond the range clamp, so 200 px right (1.3) gives
    // 1.0.
    struct Case { float dx, dy; bool shift; float expected; };
    const Case cases[] {
        { 100.0f,    0.0f, false, 0.9f  },
        { 100.0f,    0.0f, true,  0.54f },
        {   0.0f,  -50.0f, false, 0.7f  },
        {  10.0f,   10.0f, false, 0.5f  },   // right and down cancel
        { -60.0f,    0.0f, false, 0.26f },
        { 200.0f,    0.0f, false, 1.0f  },   // past the top
        {   0.0f,  300.0f, false, 0.0f  },   // past the bottom
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.dx) + ", " + juce::String (c.dy) + (c.shift ? " shift" : ""));

        // A fresh processor and rig per case, so gesture counts start from zero and no earlier
        // value carries over.
        TarvenceAudioProcessor processor;
        RowRig rig (processor, continuousRow ("amount"), 0.5f);

        rig.mouse().drag (pressPoint, pressPoint + juce::Point<float> (c.dx, c.dy),
                          c.shift ? SyntheticMouse::leftWithShift() : SyntheticMouse::left());

        // The tolerance absorbs float rounding in the per-pixel scaling.
        EXPECT_NEAR (rig.value(), c.expected, 1.0e-5f);
        // One gesture shows that the whole drag, however far, was a single begin and end.
        EXPECT_TRUE (rig.gestures->sawGestures (1));
    }
}

TEST (ParamRowDrag, EveryMoveSetsAValueWithinTheOneOpenGesture)
{
    TarvenceAudioProcessor processor;
    RowRig rig (processor, continuousRow ("mix"), 0.5f);
    const auto mouse = rig.mouse();

    // The press alone opens the gesture, before any value changes.
    rig.row->mouseDown (mouse.event (pressPoint, SyntheticMouse::left(), pressPoint));
    EXPECT_EQ (rig.gestures->begins, 1);

    // Five moves, 10 to 50 px from the press: each one sets a value, the gesture stays open, and
    // the row lands at 0.5 + 50 × 0.004 = 0.7.
    for (int x = 1; x <= 5; ++x)
        rig.row->mouseDrag (mouse.event (pressPoint + juce::Point<float> (10.0f * (float) x, 0.0f),
                                         SyntheticMouse::left(), pressPoint, 1, true));

    EXPECT_EQ (rig.gestures->changes, 5);
    EXPECT_EQ (rig.gestures->ends, 0);
    EXPECT_NEAR (rig.value(), 0.7f, 1.0e-5f);

    // Releasing at the last drag position closes the gesture.
    rig.row->mouseUp (mouse.event (pressPoint + juce::Point<float> (50.0f, 0.0f), SyntheticMouse::left(), pressPoint, 1, true));
    EXPECT_TRUE (rig.gestures->sawGestures (1));

    // A later stray drag without a press changes nothing.
    rig.row->mouseDrag (mouse.event ({ 390.0f, 14.0f }, SyntheticMouse::left(), pressPoint, 1, true));
    // That drag would be 190 px right of the press, enough for 1.0 if it were applied, so 0.7
    // shows it was ignored.
    EXPECT_NEAR (rig.value(), 0.7f, 1.0e-5f);
}

TEST (ParamRowDrag, ARowDestroyedMidDragStillEndsItsGesture)
{
    TarvenceAudioProcessor processor;
    RowRig rig (processor, continuousRow ("mix"), 0.5f);
    const auto mouse = rig.mouse();

    rig.row->mouseDown (mouse.event (pressPoint, SyntheticMouse::left(), pressPoint));
    rig.row->mouseDrag (mouse.event (pressPoint + juce::Point<float> (25.0f, 0.0f), SyntheticMouse::left(), pressPoint, 1, true));
    // The row is destroyed while its gesture is open; the counter must still see the matching end.
    rig.row.reset();

    EXPECT_TRUE (rig.gestures->sawGestures (1));
    // The 25 px move is kept: 0.5 + 25 × 0.004 = 0.6.
    EXPECT_NEAR (rig.value(), 0.6f, 1.0e-5f);
}

TEST (ParamRowDrag, PopupClicksAndChoiceRowsStartNoDrag)
{
    TarvenceAudioProcessor processor;
    RowRig continuous (processor, continuousRow ("amount"), 0.5f);
    // A right-button drag is a popup click, not a drag, so the value and the gesture counts stay
    // untouched.
    continuous.mouse().drag (pressPoint, pressPoint + juce::Point<float> (100.0f, 0.0f), SyntheticMouse::right());

    EXPECT_FLOAT_EQ (continuous.value(), 0.5f);
    EXPECT_TRUE (continuous.gestures->sawGestures (0));

    // A three-choice row takes a left drag as no drag either; the click tests show it changes only
    // on a press that did not move.
    TestProcessor test;
    RowRig choice (test, choiceRow ("three", 3), 0.0f);
    choice.mouse().drag (pressPoint, pressPoint + juce::Point<float> (100.0f, 0.0f));

    EXPECT_FLOAT_EQ (choice.value(), 0.0f);
    EXPECT_TRUE (choice.gestures->sawGestures (0));
}

//==============================================================================
TEST (ParamRowWheel, ContinuousRowTakesOneWholeGesturePerEventEvenAtItsLimit)
{
    // Without shift the expectations imply 0.05 per wheel unit: −0.2 gives 0.5 − 0.01 = 0.49, and
    // 0.98 + 0.05 clamps to 1.0. With shift, the same 1.0 moves the value only 0.01.
    struct Case { float start, delta; bool shift; float expected; };
    const Case cases[] {
        { 0.98f,  1.0f,  false, 1.0f  },
        { 0.98f,  1.0f,  true,  0.99f },
        { 0.5f,  -0.2f,  false, 0.49f },
        { 1.0f,   0.5f,  false, 1.0f  },   // already at the top: still a gesture
        { 0.0f,  -3.0f,  false, 0.0f  },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.start) + " by " + juce::String (c.delta));

        TarvenceAudioProcessor processor;
        RowRig rig (processor, continuousRow ("pinch"), c.start);
        // Shift arrives as a modifier on the wheel event itself.
        rig.mouse().wheel (c.delta, c.shift ? juce::ModifierKeys (juce::ModifierKeys::shiftModifier) : juce::ModifierKeys());

        EXPECT_NEAR (rig.value(), c.expected, 1.0e-5f);
        // Each wheel event is a whole gesture of its own, even when clamping leaves the value
        // where it was.
        EXPECT_TRUE (rig.gestures->sawGestures (1));
    }

    // Horizontal and vertical movement add up.
    TarvenceAudioProcessor processor;
    RowRig rig (processor, continuousRow ("pinch"), 0.5f);
    // The third argument carries horizontal movement: 0.2 + 0.2 = 0.4 units, times 0.05, gives
    // 0.02 above 0.5.
    rig.mouse().wheel (0.2f, {}, 0.2f);
    EXPECT_NEAR (rig.value(), 0.52f, 1.0e-5f);
}

TEST (ParamRowWheel, ManyChoicesStepOneAtATimeOnceTheMovementAddsUp)
{
    // The five choices sit at 0, 0.25, 0.5, 0.75 and 1.0. Movement accumulates across events until
    // it passes a threshold: two events of 0.04 fall short of it, and three reach it.
    TestProcessor processor;
    RowRig rig (processor, choiceRow ("five", 5), 0.5f);

    rig.mouse().wheel (0.04f);
    rig.mouse().wheel (0.04f);
    EXPECT_FLOAT_EQ (rig.value(), 0.5f);
    EXPECT_TRUE (rig.gestures->sawGestures (0));

    rig.mouse().wheel (0.04f);                     // positive: toward the start of the list
    EXPECT_FLOAT_EQ (rig.value(), 0.25f);
    EXPECT_TRUE (rig.gestures->sawGestures (1));

    rig.mouse().wheel (0.04f);                     // the step emptied the accumulator
    EXPECT_FLOAT_EQ (rig.value(), 0.25f);

    rig.mouse().wheel (-5.0f);                     // however large, one choice per event
    EXPECT_FLOAT_EQ (rig.value(), 0.5f);
    rig.mouse().wheel (-5.0f);
    EXPECT_FLOAT_EQ (rig.value(), 0.75f);
    EXPECT_TRUE (rig.gestures->sawGestures (3));

    // Three large upward events walk from 0.75 to 0.5, 0.25 and then 0, one choice per event.
    for (int i = 0; i < 3; ++i)
        rig.mouse().wheel (3.0f);

    EXPECT_FLOAT_EQ (rig.value(), 0.0f);
    rig.mouse().wheel (3.0f);                      // held at the first choice, no wrapping
    EXPECT_FLOAT_EQ (rig.value(), 0.0f);
}

TEST (ParamRowWheel, FewChoicesIgnoreTheWheel)
{
    TestProcessor processor;
    // With three choices the wheel is ignored entirely, whatever the sign or size of the movement.
    RowRig rig (processor, choiceRow ("three", 3), 0.5f);

    for (const auto delta : { 1.0f, -1.0f, 0.3f })
        rig.mouse().wheel (delta);

    EXPECT_FLOAT_EQ (rig.value(), 0.5f);
    EXPECT_TRUE (rig.gestures->sawGestures (0));
}

//==============================================================================
TEST (ParamRowClick, FewChoicesCycleOnALeftClickAndWrap)
{
    // The three choices sit at 0, 0.5 and 1.0. Starting at the last, one click wraps to the first
    // and the next advances to the middle, one gesture per click.
    TestProcessor processor;
    RowRig rig (processor, choiceRow ("three", 3), 1.0f);

    rig.mouse().click (pressPoint);
    EXPECT_FLOAT_EQ (rig.value(), 0.0f);
    rig.mouse().click (pressPoint);
    EXPECT_FLOAT_EQ (rig.value(), 0.5f);
    EXPECT_TRUE (rig.gestures->sawGestures (2));

    // Neither a right click nor a left press that moved counts as a cycling click.
    rig.mouse().click (pressPoint, SyntheticMouse::right());
    rig.mouse().drag (pressPoint, pressPoint + juce::Point<float> (30.0f, 0.0f));   // not a click
    EXPECT_FLOAT_EQ (rig.value(), 0.5f);
    EXPECT_TRUE (rig.gestures->sawGestures (2));
}

TEST (ParamRowClick, AdvancesFromTheNearestChoiceWhereverTheParameterStands)
{
    // Choices off the parameter's own steps: the row picks the nearest, the earlier on a tie.
    TarvenceAudioProcessor processor;
    // Giving a continuous parameter a list of choices makes the row behave as a three-choice row.
    auto spec = continuousRow ("spread");
    spec.choices = { { "low", 0.0f }, { "mid", 0.4f }, { "high", 0.8f } };

    struct Case { float start, expected; };
    // Traced: 0.15 is nearest 0, so it advances to 0.4. 0.2 ties 0 and 0.4 and takes 0, also
    // giving 0.4. 0.25 is nearest 0.4, giving 0.8. 0.95 is nearest 0.8, the last choice, so it
    // wraps to 0.
    for (const auto c : { Case { 0.15f, 0.4f }, Case { 0.2f, 0.4f }, Case { 0.25f, 0.8f }, Case { 0.95f, 0.0f } })
    {
        RowRig rig (processor, spec, c.start);
        rig.mouse().click (pressPoint);
        EXPECT_NEAR (rig.value(), c.expected, 1.0e-5f) << c.start;
    }
}

TEST (ParamRowMenu, ManyChoicesOfferAMenuWithTheNearestTicked)
{
    // Installed before the click, so the menu opens as a child of the capture's host component and
    // its painted items can be read.
    MenuCapture menus;
    TestProcessor processor;
    RowRig rig (processor, choiceRow ("five", 5), 0.75f);

    rig.mouse().click (pressPoint);

    ASSERT_NE (menus.openMenu(), nullptr);
    EXPECT_EQ (menus.timesShown, 1);
    EXPECT_EQ (menus.lastTarget, rig.row.get());
    // The menu is anchored to the row itself and asked to be at least 90 px wide.
    EXPECT_EQ (menus.lastMinimumWidth, 90);

    const auto items = menus.paintedItems();
    ASSERT_EQ (items.size(), 5u);

    // 0.75 is the fourth of five choices, so index 3 carries the tick; every item is enabled.
    for (size_t i = 0; i < items.size(); ++i)
    {
        EXPECT_EQ (items[i].text, "choice " + juce::String ((int) i + 1));
        EXPECT_EQ (items[i].ticked, i == 3);
        EXPECT_TRUE (items[i].active);
    }

    EXPECT_TRUE (rig.gestures->sawGestures (0)); // opening it changes nothing

    // Three down-arrow presses highlight the third item, choice 3 at 0.5; Return picks it in one
    // gesture and closes the menu.
    menus.pickItem (3);
    EXPECT_EQ (menus.openMenu(), nullptr);
    EXPECT_FLOAT_EQ (rig.value(), 0.5f);
    EXPECT_TRUE (rig.gestures->sawGestures (1));
}

TEST (ParamRowMenu, RightClickOpensItTooAndDismissingChangesNothing)
{
    MenuCapture menus;
    TestProcessor processor;
    RowRig rig (processor, choiceRow ("five", 5), 0.25f);

    // On a five-choice row a right click opens the same menu.
    rig.mouse().click (pressPoint, SyntheticMouse::right());
    ASSERT_NE (menus.openMenu(), nullptr);

    // Escape closes the menu without an answer, so no gesture begins.
    menus.dismiss();
    EXPECT_EQ (menus.openMenu(), nullptr);
    EXPECT_FLOAT_EQ (rig.value(), 0.25f);
    EXPECT_TRUE (rig.gestures->sawGestures (0));

    // A press that became a drag is no click: no menu.
    rig.mouse().drag (pressPoint, pressPoint + juce::Point<float> (40.0f, 0.0f));
    EXPECT_EQ (menus.timesShown, 1);
}

TEST (ParamRowMenu, AnAnswerAfterTheRowIsGoneIsIgnored)
{
    MenuCapture menus;
    TestProcessor processor;
    RowRig rig (processor, choiceRow ("five", 5), 0.0f);

    rig.mouse().click (pressPoint);
    ASSERT_NE (menus.openMenu(), nullptr);

    rig.gestures.reset();
    rig.row.reset();
    // The menu outlives the row. Picking the fourth item (0.75) afterwards must leave the
    // parameter at 0.
    ASSERT_NE (menus.openMenu(), nullptr);
    menus.pickItem (4);

    EXPECT_FLOAT_EQ (rig.value(), 0.0f);
}

//==============================================================================
TEST (ParamRowMisuse, ARowNamingNoParameterIsInertAndChangesNothingOfTheProcessor)
{
    // Snapshot of every parameter, to show afterwards that no input reached any of them.
    TarvenceAudioProcessor processor;
    std::vector<float> before;

    for (auto* p : processor.getParameters())
        before.push_back (p->getValue());

    cardui::Theme theme;
    // Built by hand because RowRig exposes the row's parameter, and an unknown id has none to
    // give.
    cardui::ParamRow row (processor, continuousRow ("nothing"), theme);
    row.setBounds (0, 0, 400, 29);

    SyntheticMouse mouse (row);
    mouse.drag (pressPoint, pressPoint + juce::Point<float> (80.0f, 0.0f));
    mouse.wheel (1.0f);
    // A drag, a wheel event, typed text and a paint all run against the missing parameter.
    row.applyTyped ("max");

    juce::Image image (juce::Image::ARGB, 400, 29, true);
    juce::Graphics g (image);
    row.paint (g);

    // Exact equality: not even rounding drift is allowed on any parameter.
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ (processor.getParameters()[(int) i]->getValue(), before[i]);
}
