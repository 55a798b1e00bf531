/*
 * Renders parameter rows to images and checks where the ink lands. It covers the value text at the
 * right, hidden while the typed-entry editor is open; which text the value shows; the smaller size
 * for choice rows; and energy icons or an ability badge at the left. It also checks the
 * accessibility title, description and mouse cursor. Pixel checks count inked pixels, or pixels
 * near a theme colour, inside fixed areas of a row that reaches x 400 and y 29.
 */
#include "Rendering.h"
#include "RowRig.h"
#include "TestProcessor.h"

#include "engine/PluginProcessor.h"

#include <gtest/gtest.h>

using namespace controltest;
using cardui::Energy;

namespace
{
    /** Rows with rows of ink in an area: how tall the drawn text stands. */
    int inkHeight (const juce::Image& image, juce::Rectangle<int> area)
    {
        // −1 means no inked row has been found yet.
        int top = -1, bottom = -1;

        for (int y = area.getY(); y < area.getBottom(); ++y)
        {
            // A one-pixel-high strip across the area; a single inked pixel makes the row count.
            if (countInkedPixels (image, { area.getX(), y, area.getWidth(), 1 }) > 0)
            {
                if (top < 0)
                    top = y;

                bottom = y;
            }
        }

        // Height runs from the first inked row to the last, inclusive, with gaps counted: ink on
        // rows 5 and 26 gives 22, and no ink gives 0.
        return top < 0 ? 0 : bottom - top + 1;
    }

    // The value area ends at x 388, twelve pixels short of the right edge. pastValue covers those
    // last twelve pixels, which must stay empty.
    const juce::Rectangle<int> valueArea { 330, 0, 58, 29 };      // clear of the description's reach
    const juce::Rectangle<int> pastValue { 388, 0, 12, 29 };
    // The title area covers the top 17 rows from x 84, right of the icons or the badge.
    const juce::Rectangle<int> titleArea { 84, 0, 190, 17 };
}

//==============================================================================
TEST (ParamRowLook, ValueIsDrawnRightAlignedShortOfTheEdgeAndHiddenWhileTyping)
{
    TarvenceAudioProcessor processor;
    auto spec = continuousRow ("mix");
    spec.description = "Short";
    RowRig rig (processor, spec, 0.5f);

    // More than 20 pixels within 30 of the ink colour show the value was drawn; an empty strip
    // past x 388 shows where its right alignment stops.
    const auto idle = renderOwnPaint (*rig.row);
    EXPECT_GT (countPixelsNear (idle, valueArea, rig.theme.ink, 30), 20);
    EXPECT_EQ (countInkedPixels (idle, pastValue), 0);

    rig.mouse().doubleClick ({ 200.0f, 14.0f });
    ASSERT_NE (rig.typedEntry(), nullptr);
    EXPECT_EQ (countInkedPixels (renderOwnPaint (*rig.row), valueArea), 0);

    // Closing without applying brings the value text back.
    rig.row->closeEditor (false);
    EXPECT_GT (countPixelsNear (renderOwnPaint (*rig.row), valueArea, rig.theme.ink, 30), 20);
}

TEST (ParamRowLook, ValueTextComesFromChoicesFormatterOrTheParameterWithSuffix)
{
    TarvenceAudioProcessor processor;

    auto plain = continuousRow ("width");
    plain.suffix = " oct";
    RowRig plainRig (processor, plain, 0.5f);
    // With neither a formatter nor choices, the text is the parameter's own text at 0.5 followed
    // by the suffix.
    EXPECT_EQ (plainRig.row->valueText(), plainRig.parameter.getText (0.5f, 0) + " oct");

    auto formatted = plain;
    formatted.formatter = [] (float v) { return "at " + juce::String (v, 2); };
    RowRig formattedRig (processor, formatted, 0.25f);
    EXPECT_EQ (formattedRig.row->valueText(), "at 0.25");          // no suffix after a formatter

    // Choices take precedence over the formatter; 0.5 lies equally far from 0.25 and 0.75.
    auto choices = formatted;
    choices.choices = { { "low", 0.25f }, { "high", 0.75f } };
    RowRig choiceRig (processor, choices, 0.5f);                    // a tie: the earlier choice
    EXPECT_EQ (choiceRig.row->valueText(), "low");
}

TEST (ParamRowLook, ChoiceValuesAreSetSmallerThanContinuousOnes)
{
    TarvenceAudioProcessor processor;

    auto continuous = continuousRow ("amount");
    continuous.formatter = [] (float) { return juce::String ("128"); };
    auto choice = continuousRow ("range");
    choice.choices = { { "128", 0.0f } };

    // Both rows show the same text, "128", so any difference in ink height comes from the font
    // size alone.
    RowRig big (processor, continuous, 0.5f);
    RowRig small (processor, choice, 0.0f);

    const auto bigHeight = inkHeight (renderOwnPaint (*big.row), valueArea);
    const auto smallHeight = inkHeight (renderOwnPaint (*small.row), valueArea);

    EXPECT_GT (smallHeight, 8);
    EXPECT_GT (bigHeight, smallHeight);                               // 26 against 22
}

TEST (ParamRowLook, EnergyIconsLeadTheRowInListOrder)
{
    TarvenceAudioProcessor processor;
    auto spec = continuousRow ("amount");
    // Icons follow the list order from left to right, centred 20 px apart. Each probe sits below
    // its glyph on the coloured disc, so one dominant channel identifies the energy.
    spec.energies = { Energy::red, Energy::blue, Energy::yellow };
    RowRig rig (processor, spec, 0.5f);

    const auto image = renderOwnPaint (*rig.row);

    // Below each glyph, inside its disc (centres at x 21, 41, 61 and y 9.5).
    const auto red = image.getPixelAt (21, 16), blue = image.getPixelAt (41, 16), yellow = image.getPixelAt (61, 16);
    EXPECT_GT ((int) red.getRed(), (int) red.getBlue() + 80);
    EXPECT_GT ((int) blue.getBlue(), (int) blue.getRed() + 80);
    EXPECT_GT ((int) yellow.getGreen(), (int) yellow.getBlue() + 80);

    EXPECT_EQ (countInkedPixels (image, { 71, 0, 6, 29 }), 0);        // nothing between icons and title
    EXPECT_GT (countPixelsNear (image, titleArea, rig.theme.ink, 30), 20);
    // A row that is not an ability draws its title in the ordinary ink, with nothing in the accent
    // ink.
    EXPECT_EQ (countPixelsNear (image, titleArea, rig.theme.accentInk, 30), 0);
}

TEST (ParamRowLook, AbilityRowsShowTheBadgeInsteadOfIconsAndUseTheAccentInk)
{
    TarvenceAudioProcessor processor;
    auto spec = continuousRow ("pinch");
    // The red energy is listed, but with ability set its icon must not be drawn.
    spec.ability = true;
    spec.energies = { Energy::red };
    RowRig rig (processor, spec, 0.5f);

    const auto image = renderOwnPaint (*rig.row);
    // The badge spans x 12 to 74 and y 6 to 23. Both sampled corners are solid accent, and white
    // pixels must appear inside it.
    const juce::Rectangle<int> badge (12, 6, 62, 17);

    EXPECT_EQ (image.getPixelAt (14, 8), rig.theme.accent);
    EXPECT_EQ (image.getPixelAt (72, 21), rig.theme.accent);
    EXPECT_EQ (image.getPixelAt (12, 3).getAlpha(), 0);              // above the badge
    EXPECT_GT (countPixelsNear (image, badge, juce::Colours::white, 40), 15);
    EXPECT_EQ (image.getPixelAt (21, 2).getAlpha(), 0);              // where an icon's disc would reach

    // The title and the value both switch to the accent ink, leaving no ordinary ink in the title.
    EXPECT_GT (countPixelsNear (image, titleArea, rig.theme.accentInk, 30), 20);
    EXPECT_EQ (countPixelsNear (image, titleArea, rig.theme.ink, 30), 0);
    EXPECT_GT (countPixelsNear (image, valueArea, rig.theme.accentInk, 30), 20);
}

//==============================================================================
TEST (ParamRowAccessibility, TitleAndDescriptionFollowTheLinkedParameter)
{
    TarvenceAudioProcessor processor;
    // The linked parameter's own text, 32 at 0 and 256 at 1, feeds both functions.
    auto* range = cardui::parameterWithId (processor, "range");

    auto spec = continuousRow ("amount");
    spec.titleFn = [range] { return "Amount of " + range->getCurrentValueAsText(); };
    spec.descriptionFn = [range] { return "Stages up to " + range->getCurrentValueAsText(); };
    // linkId names the parameter whose changes make the row ask its functions again.
    spec.linkId = "range";

    range->setValueNotifyingHost (0.0f);
    RowRig linked (processor, spec, 0.5f);

    auto unlinkedSpec = spec;
    unlinkedSpec.linkId = "nothing";
    // The same functions with a link to no parameter: the texts are taken once, when the row is
    // built.
    RowRig unlinked (processor, unlinkedSpec, 0.5f);

    EXPECT_EQ (linked.row->getTitle(), "Amount of 32");
    EXPECT_EQ (linked.row->getDescription(), "Stages up to 32");

    range->setValueNotifyingHost (1.0f);
    EXPECT_EQ (linked.row->getTitle(), "Amount of 256");
    EXPECT_EQ (linked.row->getDescription(), "Stages up to 256");
    EXPECT_EQ (unlinked.row->getTitle(), "Amount of 32");            // asked only when built

    // A row without title or description functions reports the fixed texts of its spec.
    RowRig plain (processor, continuousRow ("mix"), 0.5f);
    EXPECT_EQ (plain.row->getTitle(), "Title");
    EXPECT_EQ (plain.row->getDescription(), "What it does");
}

TEST (ParamRowAccessibility, CursorTellsDragFromClick)
{
    TarvenceAudioProcessor processor;
    TestProcessor test;
    RowRig continuous (processor, continuousRow ("amount"), 0.5f);
    RowRig choice (test, choiceRow ("three", 3), 0.0f);

    // Continuous rows, which change by dragging, show the up-down resize cursor; choice rows,
    // which change by clicking, show a pointing hand.
    EXPECT_TRUE (continuous.row->getMouseCursor() == juce::MouseCursor (juce::MouseCursor::UpDownResizeCursor));
    EXPECT_TRUE (choice.row->getMouseCursor() == juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
}
