/*
 * Tests cardui::Slot, a captioned pill that steps a parameter through its spec's choices. SlotRig
 * looks up the parameter by the spec's paramId, writes the start value, builds a 132 by 26 slot,
 * and attaches a GestureCounter only when the lookup finds a parameter. pillFill reads one pixel
 * of the slot's own paint to tell lit from unlit. Each test clicks at one fixed point through
 * SyntheticMouse, then checks the parameter value, onPick calls, gesture counts, colours, caption
 * placement or cursor.
 */
#include "GestureCounter.h"
#include "Rendering.h"
#include "SyntheticMouse.h"
#include "TestProcessor.h"

#include "card/ParameterLookup.h"
#include "card/Slot.h"
#include "engine/PluginProcessor.h"

#include <gtest/gtest.h>

using namespace controltest;

namespace
{
    // The middle of the 132 by 26 slot, which lies inside the pill that spans x 62.08 to 120.08.
    constexpr juce::Point<float> centre { 66.0f, 13.0f };

    // Each pill state gets its own colour, so an exact pixel comparison can tell unlit, lit and
    // both inks apart.
    cardui::Theme slotTheme()
    {
        cardui::Theme theme;
        theme.inkSoft = juce::Colour (0xFF606060);
        theme.pill = juce::Colour (0xFF2040A0);
        theme.pillInk = juce::Colour (0xFFF0F0F0);
        theme.pillLit = juce::Colour (0xFFE0A020);
        theme.pillLitInk = juce::Colour (0xFF101010);
        return theme;
    }

    cardui::SlotSpec rangeSlot()
    {
        cardui::SlotSpec spec;
        spec.label = "stages";
        spec.paramId = "range";
        // Four choices a third apart, from "32" at 0 to "256" at 1.
        spec.choices = { { "32", 0.0f }, { "64", 1.0f / 3.0f }, { "128", 2.0f / 3.0f }, { "256", 1.0f } };
        return spec;
    }

    struct SlotRig
    {
        SlotRig (juce::AudioProcessor& processor, const cardui::SlotSpec& spec, float startValue = 0.0f)
            : parameter (cardui::parameterWithId (processor, spec.paramId))
        {
            // An empty or unknown paramId gives no parameter, so the start value and the gesture
            // counter are skipped; value() must not be called on such a rig.
            if (parameter != nullptr)
                parameter->setValueNotifyingHost (startValue);

            slot = std::make_unique<cardui::Slot> (processor, spec, theme);
            slot->setBounds (0, 0, 132, 26);

            if (parameter != nullptr)
                gestures = std::make_unique<GestureCounter> (*parameter);
        }

        float value() const { return parameter->getValue(); }
        SyntheticMouse mouse() const { return SyntheticMouse (*slot); }

        /** The pill's colour left of its text. */
        juce::Colour pillFill() const { return renderOwnPaint (*slot).getPixelAt (66, 12); }

        juce::RangedAudioParameter* parameter;
        cardui::Theme theme = slotTheme();
        std::unique_ptr<cardui::Slot> slot;
        std::unique_ptr<GestureCounter> gestures;
    };
}

//==============================================================================
TEST (Slot, ClickCyclesToTheNextChoiceAndWrapsThenReportsThePick)
{
    TarvenceAudioProcessor processor;
    auto spec = rangeSlot();

    std::vector<std::pair<float, float>> picks; // (what onPick got, the parameter at that moment)
    auto* range = cardui::parameterWithId (processor, "range");
    // Records the parameter's value at the moment of the call, so the test can check that the
    // parameter is already written when onPick fires.
    spec.onPick = [&picks, range] (float v) { picks.push_back ({ v, range->getValue() }); };

    // Starts on the last choice, "256" at 1.0, so the first click must wrap round to the first
    // choice.
    SlotRig rig (processor, spec, 1.0f);

    rig.mouse().click (centre);
    EXPECT_FLOAT_EQ (rig.value(), 0.0f);
    // A right-button click is expected to advance the same way, from 0 to "64" at 1/3.
    rig.mouse().click (centre, SyntheticMouse::right());          // any button
    EXPECT_NEAR (rig.value(), 1.0f / 3.0f, 1.0e-6f);

    // Two clicks are expected to make exactly two host gestures.
    EXPECT_TRUE (rig.gestures->sawGestures (2));
    ASSERT_EQ (picks.size(), 2u);
    EXPECT_FLOAT_EQ (picks[0].first, 0.0f);
    EXPECT_FLOAT_EQ (picks[0].second, 0.0f);                       // already set when reported
    EXPECT_NEAR (picks[1].first, 1.0f / 3.0f, 1.0e-6f);

    // Pressed at x 66 and released at x 146, outside the 132-wide slot; the value, the picks and
    // the gesture count must all stay the same.
    rig.mouse().drag (centre, centre + juce::Point<float> (80.0f, 0.0f));   // dragged off: no click
    EXPECT_NEAR (rig.value(), 1.0f / 3.0f, 1.0e-6f);
    EXPECT_EQ (picks.size(), 2u);
    EXPECT_TRUE (rig.gestures->sawGestures (2));
}

TEST (Slot, AdvancesFromTheNearestChoiceAndFromTheEarlierOnATie)
{
    TestProcessor processor;
    cardui::SlotSpec spec;
    spec.label = "level";
    spec.paramId = "percent";
    spec.choices = { { "lo", 0.0f }, { "mid", 0.5f }, { "hi", 1.0f } };

    struct Case { float start, expected; };
    // Each click moves one step past the nearest choice: 0.3 is nearest "mid", so it goes to 1.0;
    // 0.2 is nearest "lo", so 0.5; 0.25 ties between "lo" and "mid" and takes the earlier, so 0.5;
    // 0.8 is nearest "hi" and wraps to 0.0.
    for (const auto c : { Case { 0.3f, 1.0f }, Case { 0.2f, 0.5f }, Case { 0.25f, 0.5f }, Case { 0.8f, 0.0f } })
    {
        // Each case gets a fresh rig on the shared processor, so the start value is written again
        // every time.
        SlotRig rig (processor, spec, c.start);
        rig.mouse().click (centre);
        EXPECT_FLOAT_EQ (rig.value(), c.expected) << c.start;
    }
}

TEST (Slot, StaticSlotsShowTheirFirstChoiceNeverLightAndIgnoreClicks)
{
    TarvenceAudioProcessor processor;

    // An empty ID and an unknown ID are both expected to find no parameter.
    for (const auto* id : { "", "nothing" })
    {
        SCOPED_TRACE (id);

        cardui::SlotSpec spec;
        spec.label = "band";
        spec.paramId = id;
        // The first choice, 0.9, is above one half, yet a static slot must still show the unlit
        // pill.
        spec.choices = { { "20-20k", 0.9f }, { "other", 0.95f } };
        int picks = 0;
        spec.onPick = [&picks] (float) { ++picks; };

        SlotRig rig (processor, spec);
        EXPECT_EQ (rig.parameter, nullptr);
        // A static slot must not show the pointing-hand cursor that a clickable slot shows.
        EXPECT_FALSE (rig.slot->getMouseCursor() == juce::MouseCursor (juce::MouseCursor::PointingHandCursor));

        rig.mouse().click (centre);
        EXPECT_EQ (picks, 0);

        // First choice, in the unlit pill: its value of 0.9 does not light a static slot.
        EXPECT_EQ (rig.pillFill(), rig.theme.pill);
        EXPECT_EQ (rig.slot->getTitle(), "band");
    }
}

TEST (Slot, WithoutChoicesItShowsAnEmptyUnlitPillAndIgnoresClicks)
{
    TarvenceAudioProcessor processor;

    // A real ID and an empty one are both tried with no choices; the gesture check also accepts a
    // missing counter for the empty ID.
    for (const auto* id : { "range", "" })
    {
        SCOPED_TRACE (id);

        cardui::SlotSpec spec;
        spec.label = "stages";
        spec.paramId = id;
        int picks = 0;
        spec.onPick = [&picks] (float) { ++picks; };

        SlotRig rig (processor, spec, 1.0f);
        rig.mouse().click (centre);
        rig.mouse().click (centre, SyntheticMouse::right());

        EXPECT_EQ (picks, 0);
        EXPECT_TRUE (rig.gestures == nullptr || rig.gestures->sawGestures (0));
        EXPECT_EQ (rig.pillFill(), rig.theme.pill);
        // The area runs from the pill's centre to its right end; finding no pixel near the pill's
        // ink means no label is drawn.
        EXPECT_EQ (countPixelsNear (renderOwnPaint (*rig.slot), { 66, 5, 50, 16 }, rig.theme.pillInk, 40), 0);
    }
}

TEST (Slot, LightsAboveOneHalfUnlessItIsTheMeterSlot)
{
    TestProcessor processor;

    struct Case { const char* label; float value; bool lit; };
    // A value above 0.5 lights the pill: 0.75 lights, while exactly 0.5 does not. The label
    // "meter" never lights, but "Meter" does, so that match is case-sensitive.
    const Case cases[] { { "mode", 0.75f, true }, { "mode", 0.5f, false }, { "mode", 0.25f, false },
                         { "meter", 0.75f, false }, { "Meter", 0.75f, true } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.label) + " " + juce::String (c.value));

        cardui::SlotSpec spec;
        spec.label = c.label;
        spec.paramId = "percent";
        spec.choices = { { "a", 0.25f }, { "b", 0.5f }, { "c", 0.75f } };

        SlotRig rig (processor, spec, c.value);
        EXPECT_EQ (rig.pillFill(), c.lit ? rig.theme.pillLit : rig.theme.pill);
    }
}

TEST (Slot, CaptionSitsLeftOfThePillAndTheLabelInsideIt)
{
    TarvenceAudioProcessor processor;
    // Starts at 2/3, the choice "128", which is above one half, so the pill is lit.
    SlotRig rig (processor, rangeSlot(), 2.0f / 3.0f);
    const auto image = renderOwnPaint (*rig.slot);

    // The pill spans (62.08, 3.5, 58, 19) with round ends of radius 9.5.
    EXPECT_EQ (image.getPixelAt (64, 12), rig.theme.pillLit);
    // x 118 is still inside the pill, which ends at 62.08 + 58 = 120.08, while x 122 lies past it.
    EXPECT_EQ (image.getPixelAt (118, 12), rig.theme.pillLit);
    EXPECT_EQ (image.getPixelAt (122, 12).getAlpha(), 0);
    // (63, 4) lies inside the pill's bounding box but outside its round end of radius 9.5.
    EXPECT_EQ (image.getPixelAt (63, 4).getAlpha(), 0);                 // cut by the rounded corner
    EXPECT_GT (countPixelsNear (image, { 75, 5, 34, 16 }, rig.theme.pillLitInk, 40), 10);

    // Caption right-aligned in the left 42 % of the box (x 4 to 56.08).
    EXPECT_GT (countInkedPixels (image, { 4, 3, 53, 20 }), 20);
    // Both margins must stay clear: x 0 to 3 left of the caption box, and x 57 to 60 in the gap
    // between the caption box's edge at 56.08 and the pill at 62.08.
    EXPECT_EQ (countInkedPixels (image, { 0, 0, 4, 26 }), 0);
    EXPECT_EQ (countInkedPixels (image, { 57, 0, 4, 26 }), 0);

    EXPECT_EQ (rig.slot->getTitle(), "stages");
    EXPECT_TRUE (rig.slot->getMouseCursor() == juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
}
