/*
 * Exercises the typed-entry path of a parameter row. A double-click opens a text editor over the
 * value; Return or a loss of focus applies the text, and Escape discards it. applyTyped turns text
 * into a value through the spec's parser or, without one, by matching it against the parameter's
 * own texts. Each applied entry is one gesture, while each of the double-click's two presses adds
 * a gesture of its own. openEditor and type wrap the press and keystroke sequences, and
 * RowRig::pump runs the message loop so work the editor queued can take effect.
 */
#include "RowRig.h"
#include "TestProcessor.h"

#include "card/Drawing.h"
#include "engine/PluginProcessor.h"

#include <gtest/gtest.h>

#include <limits>

using namespace controltest;

namespace
{
    constexpr juce::Point<float> pressPoint { 200.0f, 14.0f };

    // Throws instead of returning null, so a missing editor ends the test as a reported exception
    // rather than a null dereference.
    juce::TextEditor& openEditor (RowRig& rig)
    {
        rig.mouse().doubleClick (pressPoint);
        auto* editor = rig.typedEntry();

        if (editor == nullptr)
            throw std::runtime_error ("no typed-entry editor opened");

        return *editor;
    }

    void type (juce::TextEditor& editor, const juce::String& text, int keyCode)
    {
        // Sets the text without a change notification and then sends the key. The pump runs
        // whatever the key left for the message loop before the caller checks the result.
        editor.setText (text, false);
        editor.keyPressed (juce::KeyPress (keyCode));
        RowRig::pump();
    }
}

//==============================================================================
TEST (ParamRowTypedEntry, DoubleClickOpensAnEditorOverTheValueWithItsTextSelected)
{
    TarvenceAudioProcessor processor;
    auto spec = continuousRow ("feedback");
    spec.suffix = " %";
    RowRig rig (processor, spec, 0.75f);

    auto& editor = openEditor (rig);

    // Both presses of the double-click are drags of their own; neither moves the value.
    EXPECT_TRUE (rig.gestures->sawGestures (2));
    EXPECT_FLOAT_EQ (rig.value(), 0.75f);

    // For a 400 by 29 row the editor ends at x 388, as the value text does. It is 96 wide and sits
    // 5 px from the top, taking 19 of the 29 rows.
    EXPECT_EQ (editor.getBounds(), juce::Rectangle<int> (292, 5, 96, 19));
    EXPECT_TRUE (editor.isVisible());

    const auto ownText = rig.parameter.getText (0.75f, 0);
    EXPECT_EQ (editor.getText(), ownText);                     // without the suffix
    // The whole text is selected, so typing replaces it.
    EXPECT_EQ (editor.getHighlightedRegion(), juce::Range<int> (0, ownText.length()));
    EXPECT_EQ (editor.getJustificationType(), juce::Justification (juce::Justification::centredRight));

    // The font has the same face and style as cardui::gill at 22 SemiBold.
    const auto font = editor.getFont();
    EXPECT_FLOAT_EQ (font.getHeight(), 22.0f);
    EXPECT_EQ (font.getTypefaceName(), cardui::gill (22.0f, "SemiBold").getTypefaceName());
    EXPECT_EQ (font.getTypefaceStyle(), cardui::gill (22.0f, "SemiBold").getTypefaceStyle());

    // The editor's colours come from the row's theme: pill background and ink, an outline of ink
    // at 40 % alpha, and the accent colour when focused.
    EXPECT_EQ (editor.findColour (juce::TextEditor::backgroundColourId), rig.theme.pill);
    EXPECT_EQ (editor.findColour (juce::TextEditor::textColourId), rig.theme.pillInk);
    EXPECT_EQ (editor.findColour (juce::TextEditor::outlineColourId), rig.theme.ink.withAlpha (0.4f));
    EXPECT_EQ (editor.findColour (juce::TextEditor::focusedOutlineColourId), rig.theme.accent);

    // While it is open, presses start no drag.
    rig.mouse().drag (pressPoint, pressPoint + juce::Point<float> (50.0f, 0.0f));
    EXPECT_TRUE (rig.gestures->sawGestures (2));
}

TEST (ParamRowTypedEntry, EditorStartsFromTheFormattersTextAndFitsNarrowRows)
{
    // The cases imply these rules: the right edge sits at the row width minus 12; the width is at
    // most 96 and at least 0; the left edge is not below 4; the top is 5; and the height is the
    // row height minus 10, but never below 0. So 90 by 12 gives x 4 to 78 with height 2, and 10 by
    // 6 collapses to nothing.
    struct Case { int w, h; juce::Rectangle<int> expected; };
    const Case cases[] { { 400, 29, { 292, 5, 96, 19 } },
                         {  90, 12, {   4, 5, 74,  2 } },
                         {  10,  6, {   4, 5,  0,  0 } } };

    TarvenceAudioProcessor processor;
    auto spec = continuousRow ("mix");
    // The formatter adds its own " %", and the editor shows its text unchanged: 0.42 gives "42 %".
    spec.formatter = [] (float v) { return juce::String (juce::roundToInt (v * 100.0f)) + " %"; };

    for (const auto& c : cases)
    {
        RowRig rig (processor, spec, 0.42f);
        // The row is resized after the rig is built, and the editor takes the bounds the row has
        // when it opens.
        rig.row->setBounds (0, 0, c.w, c.h);
        auto& editor = openEditor (rig);

        EXPECT_EQ (editor.getText(), "42 %");
        EXPECT_EQ (editor.getBounds(), c.expected) << c.w << " x " << c.h;
    }
}

TEST (ParamRowTypedEntry, ChoiceRowsOpenNoEditor)
{
    TestProcessor processor;
    RowRig rig (processor, choiceRow ("five", 5), 0.0f);

    // The double-click goes straight to the row, bypassing the press pairs that would open the
    // five-choice menu.
    rig.row->mouseDoubleClick (rig.mouse().event (pressPoint, SyntheticMouse::left(), pressPoint, 2));
    EXPECT_EQ (rig.typedEntry(), nullptr);
}

TEST (ParamRowTypedEntry, ReturnAppliesEscapeDiscardsAndFocusLossAppliesLater)
{
    TarvenceAudioProcessor processor;
    RowRig rig (processor, continuousRow ("amount"), 0.5f);

    // Return closes the editor and writes 0.25.
    type (openEditor (rig), "0.25", juce::KeyPress::returnKey);
    EXPECT_EQ (rig.typedEntry(), nullptr);
    EXPECT_FLOAT_EQ (rig.value(), 0.25f);
    EXPECT_TRUE (rig.gestures->sawGestures (3));     // two presses, then the entry

    // Escape closes the editor without writing, so the count rises only by the two presses, to 5.
    type (openEditor (rig), "0.9", juce::KeyPress::escapeKey);
    EXPECT_EQ (rig.typedEntry(), nullptr);
    EXPECT_FLOAT_EQ (rig.value(), 0.25f);
    EXPECT_TRUE (rig.gestures->sawGestures (5));

    auto& editor = openEditor (rig);
    editor.setText ("0.8", false);
    // Focus moved away by a click keeps the typed 0.8 rather than discarding it.
    editor.focusLost (juce::Component::focusChangedByMouseClick);
    EXPECT_NE (rig.typedEntry(), nullptr);          // closes from the message loop, not at once
    RowRig::pump();
    EXPECT_EQ (rig.typedEntry(), nullptr);
    EXPECT_FLOAT_EQ (rig.value(), 0.8f);
}

TEST (ParamRowTypedEntry, AFocusLossCloseArrivingAfterTheRowIsGoneDoesNothing)
{
    TarvenceAudioProcessor processor;
    RowRig rig (processor, continuousRow ("amount"), 0.5f);

    auto& editor = openEditor (rig);
    editor.setText ("0.1", false);
    editor.focusLost (juce::Component::focusChangedByMouseClick);

    // The editor's own notice runs first and queues the close behind this.
    juce::MessageManager::callAsync ([&rig] { rig.gestures.reset(); rig.row.reset(); });
    RowRig::pump();

    // The queued close found no row: the row stays gone and 0.1 was never written.
    EXPECT_EQ (rig.row, nullptr);
    EXPECT_FLOAT_EQ (rig.value(), 0.5f);
}

TEST (ParamRowTypedEntry, ReturningTheUnchangedTextKeepsTheValue)
{
    TarvenceAudioProcessor processor;

    {
        RowRig rig (processor, continuousRow ("amount"), 0.37f);   // read back through the scan
        auto& editor = openEditor (rig);
        // Return with the text unedited reads the shown text back, and the scan must map it to
        // 0.37 again.
        editor.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        RowRig::pump();
        EXPECT_FLOAT_EQ (rig.value(), 0.37f);
    }

    {
        auto spec = continuousRow ("mix");                         // read back through a parser
        // Formatter and parser are inverses: 0.63 shows as "63.0 %", getDoubleValue reads 63 from
        // that, and dividing by 100 gives 0.63 again.
        spec.formatter = [] (float v) { return juce::String (v * 100.0f, 1) + " %"; };
        spec.parser = [] (const juce::String& t) { return (float) t.getDoubleValue() / 100.0f; };
        RowRig rig (processor, spec, 0.63f);
        auto& editor = openEditor (rig);
        EXPECT_EQ (editor.getText(), "63.0 %");
        editor.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        RowRig::pump();
        EXPECT_NEAR (rig.value(), 0.63f, 1.0e-6f);
    }
}

//==============================================================================
TEST (ParamRowTypedEntry, ParserResultsAreClampedAboveAndRejectedBelowZero)
{
    // Negative and NaN parser results are refused, so the value stays 0.4 and no gesture begins.
    // Values above 1 are clamped, so 1.7 becomes 1.0, and zero is accepted.
    struct Case { float parsed; float expected; int gestures; };
    const Case cases[] {
        { -1.0f,                                     0.4f, 0 },
        { -0.0001f,                                  0.4f, 0 },
        { std::numeric_limits<float>::quiet_NaN(),   0.4f, 0 },
        { 1.7f,                                      1.0f, 1 },
        { 0.0f,                                      0.0f, 1 },
        { 0.3f,                                      0.3f, 1 },
    };

    TarvenceAudioProcessor processor;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.parsed);

        auto spec = continuousRow ("pinch");
        juce::String seen;
        // The parser records the text it receives and returns the case's value, which shows the
        // raw typed text reaches it unchanged.
        spec.parser = [&seen, p = c.parsed] (const juce::String& text) { seen = text; return p; };

        RowRig rig (processor, spec, 0.4f);
        // Called directly, without opening the editor.
        rig.row->applyTyped ("typed 12");

        EXPECT_EQ (seen, "typed 12");
        EXPECT_NEAR (rig.value(), c.expected, 1.0e-6f);
        EXPECT_TRUE (rig.gestures->sawGestures (c.gestures));
    }
}

TEST (ParamRowTypedEntry, WithoutAParserTheRowReadsNumbersAgainstTheParametersOwnTexts)
{
    TarvenceAudioProcessor tarvence;
    TestProcessor test;

    // Every case types into a row that starts at 0.6, so an expected 0.6 means the text must be
    // refused.
    struct Case { juce::AudioProcessor* processor; const char* id; const char* typed; float expected; };
    // Keywords match regardless of case and surrounding spaces, and text without a digit is
    // refused. On the percent parameter, "0%" maps to 0.0025, the middle of the run that shows 0,
    // and "100%" maps to 0.9975 at the other end.
    const Case cases[] {
        { &tarvence, "amount",   "MAX",        1.0f     },
        { &tarvence, "amount",   "  min  ",    0.0f     },
        { &tarvence, "amount",   "Min",        0.0f     },
        { &tarvence, "amount",   "abc",        0.6f     },   // no digit: unchanged
        { &tarvence, "amount",   "",           0.6f     },
        { &tarvence, "amount",   "0.25",       0.25f    },
        { &tarvence, "feedback", "-50 dB",     0.25f    },   // unit and spaces fall away
        { &tarvence, "feedback", "100 %",      1.0f     },
        { &tarvence, "feedback", "250",        1.0f     },   // beyond the range: the nearest end
        { &tarvence, "mix",      "50",         0.5f     },
        // Whole percentages: each number is shown over a run of positions; take its middle.
        { &test,     "percent",  "50 %",       0.5f     },
        { &test,     "percent",  "0%",         0.0025f  },
        { &test,     "percent",  "100%",       0.9975f  },
        { &test,     "percent",  "37.4",       0.37f    },
        // No scanned text holds a digit: unchanged.
        { &test,     "three",    "2",          0.6f     },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " '" + c.typed + "'");

        // One spec helper serves whichever processor the case names.
        RowRig rig (*c.processor, continuousRow (c.id), 0.6f);
        const auto before = rig.value();
        rig.row->applyTyped (c.typed);

        // A refused text is compared with the value read back after setting 0.6, since the
        // parameter may not hold 0.6 exactly.
        EXPECT_NEAR (rig.value(), c.expected == 0.6f ? before : c.expected, 1.0e-6f);
        // A gesture is expected exactly when the value moved, so a refused or no-op entry begins
        // none.
        EXPECT_TRUE (rig.gestures->sawGestures (rig.value() != before ? 1 : 0));
    }
}
