/*
 * Checks how the display turns pointer positions into the "frequency" parameter: the plot and hit
 * rectangles it derives from its size, the cursor over the hit area, and its handling of press,
 * drag, release and double-click. Each test builds a fresh DisplayRig and calls the component's
 * mouse callbacks directly with SyntheticMouse events. It then reads back the parameter's
 * normalised value and the begin and end counts that GestureCounter records, which are what a host
 * would see. Across the cases, stray events, collapsed plots and a display destroyed mid-drag must
 * still leave those gestures paired.
 */
#include "card/GestureCounter.h"
#include "card/SyntheticMouse.h"
#include "editor/display/SpirrowArt.h"
#include "engine/PluginProcessor.h"

#include <gtest/gtest.h>

#include <memory>

using namespace controltest;
using editorui::SpirrowArt;

namespace
{
    // Normalised value the parameter holds before any test moves it; cases that expect no change
    // compare against it.
    constexpr float defaultFrequency = 1.0f / 3.0f;
    // Vertical middle of the 238-high card, so presses and drags vary only in x unless a case
    // passes its own y.
    constexpr float midY = 119.0f;

    /** A display at its card size with a host's view of the "frequency" parameter. */
    struct DisplayRig
    {
        // At 388 x 238 the plot is 30,22,322,198, so x 30 maps to 0, x 352 to 1 and x 191 to (191
        // - 30) / 322 = 0.5.
        DisplayRig() { art->setSize (388, 238); }

        // The normalised 0..1 value, as a host reads it.
        float value() const { return art->frequency->getValue(); }
        SyntheticMouse mouse() const { return SyntheticMouse (*art); }

        void press (float x) const
        {
            // The current and mouse-down positions coincide, so the event is a press with no
            // travel.
            art->mouseDown (mouse().event ({ x, midY }, SyntheticMouse::left(), { x, midY }));
        }
        void release (float x) const
        {
            art->mouseUp (mouse().event ({ x, midY }, SyntheticMouse::left(), { x, midY }));
        }

        void dragTo (float x, float y = midY) const
        {
            art->mouseDrag (mouse().event ({ x, y }, SyntheticMouse::left(), { x, y }, 1, true));
        }

        TarvenceAudioProcessor processor;
        // Held through unique_ptr so a test can destroy the display while the processor and
        // gesture counter live on.
        std::unique_ptr<SpirrowArt> art = std::make_unique<SpirrowArt> (processor);
        // Members are built in declaration order, so art exists before the counter attaches to the
        // same parameter object the display writes.
        GestureCounter gestures{ *art->frequency };
    };
} // namespace

//==============================================================================
TEST (SpirrowArtLayout, PlotAndHitAreaFollowTheBoundsAndNeverGoNegative)
{
    struct Case
    {
        int w, h;
        juce::Rectangle<int> plot;
        juce::Rectangle<float> hit;
    };
    // The plot is inset 30 left, 36 right, 22 top and 18 bottom, so its width is w - 66 and may go
    // negative. The hit area is the plot grown by 8 on every side, with its size clamped at zero.
    // At 60 x 50 that gives a plot -6 wide and a hit area 10 x 26.
    const Case cases[]{
        { 388, 238, { 30, 22, 322, 198 }, { 22.0f, 14.0f, 338.0f, 214.0f } },
        { 60, 50, { 30, 22, -6, 10 }, { 22.0f, 14.0f, 10.0f, 26.0f } },
        { 0, 0, { 30, 22, -66, -40 }, { 22.0f, 14.0f, 0.0f, 0.0f } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.w) + " x " + juce::String (c.h));

        DisplayRig rig;
        rig.art->setSize (c.w, c.h);

        EXPECT_EQ (rig.art->plotArea(), c.plot);
        EXPECT_EQ (rig.art->flagHitArea(), c.hit);
    }

    DisplayRig rig;
    // Accessibility title and description stay the same whatever the size.
    EXPECT_EQ (rig.art->getTitle(), "Dispersion screen");
    EXPECT_EQ (rig.art->getDescription(), "Drag the flag to move the frequency");
}

TEST (SpirrowArtLayout, CursorOffersResizeOnlyOverTheHitArea)
{
    struct Case
    {
        juce::Point<float> at;
        bool resize;
    };
    // The hit area runs from x 22 to 22 + 338 = 360 and down from y 14. Its left and top edges
    // count as inside, but x 360 is already outside.
    const Case cases[]{
        { { 22.0f, midY }, true },  { { 359.9f, midY }, true },   { { 360.0f, midY }, false },
        { { 21.9f, midY }, false }, { { 191.0f, 13.9f }, false }, { { 191.0f, 14.0f }, true },
    };

    DisplayRig rig;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.at.toString());

        // No buttons are held, so this is a plain hover.
        rig.art->mouseMove (rig.mouse().event (c.at, {}, c.at));
        // Checking both cursors rules out any third one.
        EXPECT_EQ (rig.art->getMouseCursor() == juce::MouseCursor::LeftRightResizeCursor, c.resize);
        EXPECT_EQ (rig.art->getMouseCursor() == juce::MouseCursor::NormalCursor, ! c.resize);
    }
}

//==============================================================================
TEST (SpirrowArtFlag, APressMovesTheFlagToThePointerInOneGesture)
{
    struct Case
    {
        juce::Point<float> at;
        float expected;
        int gestures;
    };
    // A press in the hit margin left of the plot clamps to 0. A press outside the hit area, at x
    // 10 or at y 230 below its bottom of 228, changes nothing and opens no gesture.
    const Case cases[]{
        { { 30.0f, midY }, 0.0f, 1 },
        { { 352.0f, midY }, 1.0f, 1 },
        { { 191.0f, midY }, 0.5f, 1 },
        { { 23.0f, 15.0f }, 0.0f, 1 }, // in the margin left of the plot
        { { 10.0f, midY }, defaultFrequency, 0 },
        { { 191.0f, 230.0f }, defaultFrequency, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.at.toString());

        DisplayRig rig;
        // A click is a press and a release, so a hit gives one begin, one value change and one
        // end.
        rig.mouse().click (c.at);

        EXPECT_NEAR (rig.value(), c.expected, 1.0e-6f);
        EXPECT_TRUE (rig.gestures.sawGestures (c.gestures));
        EXPECT_EQ (rig.gestures.changes, c.gestures);
        EXPECT_FALSE (rig.art->dragging);
    }
}

TEST (SpirrowArtFlag, ADragPastEitherEndHoldsTheLimitUntilTheOneRelease)
{
    struct Case
    {
        juce::Point<float> to;
        float expected;
    };
    // Past either end the value clamps to 0 or 1, and y is ignored: x 110.5 gives (110.5 - 30) /
    // 322 = 0.25 even far below the hit area.
    const Case cases[]{
        { { -100.0f, midY }, 0.0f },
        { { 1000.0f, -500.0f }, 1.0f }, // height does not matter
        { { 110.5f, 900.0f }, 0.25f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.to.toString());

        DisplayRig rig;
        rig.press (191.0f);
        rig.dragTo (c.to.x, c.to.y);

        EXPECT_NEAR (rig.value(), c.expected, 1.0e-6f);
        // Mid-drag the gesture is open: one begin and no end until the release.
        EXPECT_EQ (rig.gestures.begins, 1);
        EXPECT_EQ (rig.gestures.ends, 0);

        rig.release (c.to.x);
        EXPECT_TRUE (rig.gestures.sawGestures (1));
        EXPECT_NEAR (rig.value(), c.expected, 1.0e-6f);
    }
}

TEST (SpirrowArtFlag, StrayEventsNeverUnpairTheHostsGestures)
{
    DisplayRig rig;

    // A release or drag without a press on this display must neither end a gesture nor move the
    // value.
    rig.release (191.0f); // a release whose press went elsewhere
    rig.dragTo (300.0f);
    EXPECT_TRUE (rig.gestures.sawGestures (0));
    EXPECT_NEAR (rig.value(), defaultFrequency, 1.0e-6f);

    rig.press (191.0f);
    // A second press during the drag moves the value to 1 but opens no second gesture.
    rig.press (352.0f); // a second button or touch joins the running drag
    EXPECT_EQ (rig.gestures.begins, 1);
    EXPECT_NEAR (rig.value(), 1.0f, 1.0e-6f);

    rig.release (352.0f);
    // The repeated release ends nothing more.
    rig.release (352.0f);
    EXPECT_TRUE (rig.gestures.sawGestures (1));
}

TEST (SpirrowArtFlag, ADisplayDestroyedMidDragStillEndsItsGesture)
{
    DisplayRig rig;
    const auto* frequency = rig.art->frequency;
    rig.press (191.0f);
    rig.dragTo (110.5f);
    // Destroying the component mid-drag must close the host gesture. The parameter outlives the
    // display, so the saved pointer can still be read.
    rig.art.reset();

    EXPECT_TRUE (rig.gestures.sawGestures (1));
    EXPECT_NEAR (frequency->getValue(), 0.25f, 1.0e-6f);
}

TEST (SpirrowArtFlag, ACollapsedPlotTakesNoPressAndFreezesARunningDrag)
{
    // 60 wide leaves a hit area over an inside-out plot; 0 wide leaves none.
    for (const auto width : { 60, 0 })
    {
        SCOPED_TRACE (width);

        DisplayRig rig;
        rig.art->setSize (width, 238);
        // At x 25 the 60-wide display is inside its hit area, but its plot has negative width, so
        // no position can map to a value.
        rig.mouse().click ({ 25.0f, midY });

        EXPECT_TRUE (rig.gestures.sawGestures (0));
        EXPECT_NEAR (rig.value(), defaultFrequency, 1.0e-6f);
    }

    DisplayRig rig;
    rig.press (191.0f);
    // The plot collapses mid-drag: later drags leave the value at the 0.5 from the press, and the
    // release still closes the gesture.
    rig.art->setSize (0, 238);
    rig.dragTo (25.0f);
    rig.release (25.0f);

    EXPECT_NEAR (rig.value(), 0.5f, 1.0e-6f);
    EXPECT_TRUE (rig.gestures.sawGestures (1));
}

TEST (SpirrowArtFlag, ADoubleClickInsideRestoresTheDefaultAsOneMoreGesture)
{
    struct Case
    {
        juce::Point<float> at;
        float expected;
        int gestures;
    };
    // At x 191 the two clicks each set 0.5 as one gesture, and the double-click restores the
    // default as a third. At x 2 every click falls outside the hit area, so the 0.8 set through
    // the host stays and no gesture runs.
    const Case cases[]{
        { { 191.0f, midY }, defaultFrequency, 3 }, // two clicks to 0.5, then the default
        { { 2.0f, midY }, 0.8f, 0 }, // at the component's edge, outside the hit area
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.at.toString());

        DisplayRig rig;
        rig.art->frequency->setValueNotifyingHost (0.8f);
        rig.mouse().doubleClick (c.at);

        EXPECT_NEAR (rig.value(), c.expected, 1.0e-6f);
        EXPECT_TRUE (rig.gestures.sawGestures (c.gestures));
    }
}
