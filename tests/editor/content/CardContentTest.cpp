// The plug-in's own card as createEditor builds it: the description itself, then
// the value texts, typed entries and slots through the real rows of a real editor.

#include "card/GestureCounter.h"
#include "card/Rendering.h"
#include "card/SyntheticMouse.h"

#include "card/CardEditor.h"
#include "card/ParameterLookup.h"
#include "editor/PluginEditor.h"
#include "editor/display/SpirrowArt.h"
#include "engine/PluginProcessor.h"

#include <gtest/gtest.h>

#include <memory>

using namespace controltest;

namespace
{
    // Opens the plug-in's editor as a host would and keeps it as a CardEditor; editor is null if
    // createEditor returns any other type. processor is declared first, so it is built before the
    // editor and destroyed after it.
    struct OpenEditor
    {
        OpenEditor()
        {
            editor.reset (dynamic_cast<cardui::CardEditor*> (processor.createEditor()));
        }

        // The lookup result is dereferenced, so id must name an existing parameter.
        juce::RangedAudioParameter& param (const char* id) { return *cardui::parameterWithId (processor, id); }

        // Uses setValueNotifyingHost, so the change is announced as a host-facing edit.
        void set (const char* id, float normalised) { param (id).setValueNotifyingHost (normalised); }

        cardui::ParamRow& row (int index) { return *editor->surface.rows[index]; }

        /** Opens the row's typed entry with a double-click and commits the text with return. */
        void type (int rowIndex, const juce::String& text)
        {
            auto& r = row (rowIndex);
            // A double-click at (200, 14) in the row opens the entry; if several TextEditor
            // children exist, the last one found is used.
            SyntheticMouse (r).doubleClick ({ 200.0f, 14.0f });

            juce::TextEditor* entry = nullptr;
            for (auto* child : r.getChildren())
                if (auto* e = dynamic_cast<juce::TextEditor*> (child))
                    entry = e;

            // A fatal failure here returns from type only, so the caller's check of the parameter
            // still runs and fails as well.
            ASSERT_NE (entry, nullptr) << "no typed entry opened";
            // setText with false sends no change notification, so only the return key commits the
            // text.
            entry->setText (text, false);
            entry->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
            // Runs the message loop for 20 ms so that any asynchronous work posted by the commit
            // finishes before the value is read.
            juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        }

        TarvenceAudioProcessor processor;
        std::unique_ptr<cardui::CardEditor> editor;
    };

    // Indices into surface.rows, in the order the spec lists its rows.
    enum Row { amountRow, frequencyRow, widthRow, pinchRow, feedbackRow, spreadRow, mixRow };
}

//==============================================================================
TEST (CardContent, DescribesThisPluginsCard)
{
    TarvenceAudioProcessor processor;
    // The spec is built straight from the processor, with no editor involved.
    const auto spec = editorui::makeCardSpec (processor);

    const auto& t = spec.theme;
    // Each theme colour paired with its expected ARGB value, alpha in the top byte; the failure
    // message gives the index of a mismatched entry.
    const std::pair<juce::Colour, juce::uint32> colours[] {
        { t.body, 0xFFD4D7DB },     { t.edge, 0xFF8D9299 },       { t.panelTop, 0xFFDAF4FF },
        { t.panelBottom, 0xFF8FCFF2 }, { t.ink, 0xFF13304C },      { t.inkSoft, 0xFF3C5F7E },
        { t.rule, 0x3313304C },     { t.hoverFill, 0x40FFFFFF },  { t.pictureTop, 0xFFE9D38A },
        { t.pictureBottom, 0xFF9C7A2C }, { t.ribbonLeft, 0xFF86D4F7 }, { t.ribbonRight, 0xFF2F84C9 },
        { t.ribbonInk, 0xFF0C2740 }, { t.pill, 0xFFEEF9FF },      { t.pillInk, 0xFF13304C },
        { t.pillLit, 0xFF2F84C9 },  { t.pillLitInk, 0xFFFFFFFF }, { t.accent, 0xFFC8102E },
        { t.accentInk, 0xFFB3242E } };

    for (size_t i = 0; i < std::size (colours); ++i)
        EXPECT_EQ (colours[i].first.getARGB(), colours[i].second) << "theme colour " << i;

    EXPECT_EQ (spec.energy, cardui::Energy::blue);
    EXPECT_FALSE (spec.grain);
    EXPECT_EQ (spec.stage, "STAGE 1");
    EXPECT_EQ (spec.title, "MOSSGRIVE ex");
    EXPECT_EQ (spec.number, "NO. 005");
    EXPECT_EQ (spec.flavour, "Grown up, it can hold a sound back for seconds and throw it round the room again and again.");
    EXPECT_EQ (spec.illustrator, "Illus. Velmstrand");
    EXPECT_EQ (spec.setNumber, "005/008");
    ASSERT_TRUE (spec.ribbon != nullptr);
    // The ribbon and header are callbacks evaluated here; the header pair is the value followed by
    // its unit.
    EXPECT_EQ (spec.ribbon(), "Evolves from MOSSGRIVE    Latency 0 smp");
    ASSERT_TRUE (spec.header != nullptr);
    EXPECT_EQ (spec.header(), std::make_pair (juce::String ("50"), juce::String ("ms")));

    using E = cardui::Energy;
    struct RowCase { const char* id; const char* label; const char* description; std::vector<E> energies; };
    // For each row: parameter id, label, description and the energies it shows.
    const RowCase rows[] {
        { "amount", "Amount", "Allpass stages in the chain. More = longer smear.", { E::blue } },
        { "frequency", "Frequency", "Where the smear sits. You can also drag the flag.", { E::blue, E::plain } },
        { "width", "Width", "Spreads the stages over a band: clicks fall like a laser.", { E::blue, E::plain } },
        { "pinch", "Pinch", "Squeezes the smear narrower, so it rings longer.", { E::plain } },
        { "feedback", "Feedback", "Feeds it back in: zaps ring on into springs and lasers.", { E::blue, E::red } },
        { "spread", "Spread", "Pulls left and right apart, up to an octave. Wide and swirly.", { E::plain } },
        { "mix", "Mix", "Blends in the dry sound. Below 100% it combs like a phaser.", { E::plain } } };

    ASSERT_EQ (spec.rows.size(), std::size (rows));
    for (size_t i = 0; i < std::size (rows); ++i)
    {
        SCOPED_TRACE (rows[i].id);
        const auto& r = spec.rows[i];
        EXPECT_EQ (r.id, rows[i].id);
        EXPECT_EQ (r.label, rows[i].label);
        EXPECT_EQ (r.description, rows[i].description);
        EXPECT_EQ (r.energies, rows[i].energies);
        EXPECT_TRUE (r.suffix.isEmpty());
        EXPECT_FALSE (r.ability);
        EXPECT_TRUE (r.choices.empty());
        // Every row has its own formatter and parser, and none has static choices, title or
        // description callbacks, or a link.
        EXPECT_TRUE (r.formatter != nullptr && r.parser != nullptr);
        EXPECT_TRUE (r.titleFn == nullptr && r.descriptionFn == nullptr);
        EXPECT_TRUE (r.linkId.isEmpty());
    }

    ASSERT_EQ (spec.slots.size(), 3u);
    EXPECT_EQ (spec.slots[0].label, "stages");
    EXPECT_EQ (spec.slots[0].paramId, "range");
    // Four stage limits spread evenly over the normalised range. Only the first slot is bound to a
    // parameter; the other two each show one fixed choice.
    const std::vector<cardui::Choice> stageChoices { { "32 max", 0.0f }, { "64 max", 0.33333334f },
                                                     { "128 max", 0.6666667f }, { "256 max", 1.0f } };
    EXPECT_EQ (spec.slots[0].choices, stageChoices);
    EXPECT_EQ (spec.slots[1].label, "range");
    EXPECT_TRUE (spec.slots[1].paramId.isEmpty());
    EXPECT_EQ (spec.slots[1].choices, (std::vector<cardui::Choice> { { "20-20k", 0.0f } }));
    EXPECT_EQ (spec.slots[2].label, "latency");
    EXPECT_TRUE (spec.slots[2].paramId.isEmpty());
    EXPECT_EQ (spec.slots[2].choices, (std::vector<cardui::Choice> { { "0 smp", 0.0f } }));
    for (const auto& slot : spec.slots)
        EXPECT_TRUE (slot.onPick == nullptr);

    ASSERT_TRUE (spec.art != nullptr);
    const auto art = spec.art();
    // The art factory must make the display that the card uses as its picture.
    EXPECT_NE (dynamic_cast<editorui::SpirrowArt*> (art.get()), nullptr);
}

TEST (CardContent, EditorIsTheCardWithTheDisplayAsItsPicture)
{
    OpenEditor open;
    ASSERT_NE (open.editor, nullptr) << "createEditor did not return the card editor";
    EXPECT_EQ (open.editor->getWidth(), 440);
    EXPECT_EQ (open.editor->getHeight(), 614);
    // With no feed supplied, the editor points at its own default feed.
    EXPECT_EQ (open.editor->feed, &open.editor->defaultFeed);
    EXPECT_NE (dynamic_cast<editorui::SpirrowArt*> (&open.editor->surface.picture()), nullptr);
    EXPECT_EQ (open.editor->surface.rows.size(), 7);
    EXPECT_EQ (open.editor->surface.slots.size(), 3);
}

TEST (CardContent, RowsShowTheirValueTexts)
{
    struct Case { Row row; const char* id; float value; float range; const char* text; };
    // range sets the stage limit and changes how amount reads: 0.5 reads 16 under 32 max and 128
    // under 256 max. Frequency spans 20 Hz to 20 kHz on a log scale, so a third is 20 × 1000^(1/3)
    // = 200 Hz. Width runs 0 to 10 octaves with 0 shown as off, and feedback runs -100% to +100%.
    const Case cases[] {
        { amountRow, "amount", 0.5f, 0.0f, "16" },
        { amountRow, "amount", 0.5f, 1.0f, "128" },
        { amountRow, "amount", 0.515625f, 0.0f, "16" },
        { frequencyRow, "frequency", 0.0f, 0.0f, "20.0 Hz" },
        { frequencyRow, "frequency", 1.0f / 3.0f, 0.0f, "200 Hz" },
        { frequencyRow, "frequency", 1.0f, 0.0f, "20.0 kHz" },
        { widthRow, "width", 0.0f, 0.0f, "off" },
        { widthRow, "width", 0.05f, 0.0f, "0.5 oct" },
        { widthRow, "width", 1.0f, 0.0f, "10.0 oct" },
        { pinchRow, "pinch", 0.5f, 0.0f, "50%" },
        { feedbackRow, "feedback", 0.0f, 0.0f, "-100%" },
        { feedbackRow, "feedback", 0.5f, 0.0f, "0%" },
        { feedbackRow, "feedback", 0.75f, 0.0f, "+50%" },
        { feedbackRow, "feedback", 1.0f, 0.0f, "+100%" },
        { spreadRow, "spread", 0.25f, 0.0f, "25%" },
        { mixRow, "mix", 1.0f, 0.0f, "100%" } };

    OpenEditor open;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " at " + juce::String (c.value));
        // range is set before the row's own parameter so the text is formatted with the right
        // stage limit.
        open.set ("range", c.range);
        open.set (c.id, c.value);
        EXPECT_EQ (open.row (c.row).valueText(), c.text);
    }
}

TEST (CardContent, TypedValuesReachTheParametersAndRejectedTextChangesNothing)
{
    struct Case { Row row; const char* id; float range; float start; const char* typed; float expected; };
    // expected is the normalised value after typing; rejected text leaves start in place. Worked
    // values: 1k gives log(1000/20)/log(1000) ≈ 0.5663, and 64 under 256 max gives 64/256 = 0.25.
    // 64 under 32 max, 10 and 30k clamp to the ends. Frequency rejects 0 and off; width rejects
    // off even though it displays it, but accepts 0.
    const Case cases[] {
        { amountRow, "amount", 0.0f, 0.5f, "64", 1.0f },
        { amountRow, "amount", 0.0f, 0.5f, "-5", 0.0f },
        { amountRow, "amount", 0.0f, 0.5f, "x", 0.5f },
        { amountRow, "amount", 1.0f, 0.5f, "64", 0.25f },
        { frequencyRow, "frequency", 0.0f, 0.2f, "1k", 0.5663f },
        { frequencyRow, "frequency", 0.0f, 0.2f, "0", 0.2f },
        { frequencyRow, "frequency", 0.0f, 0.2f, "off", 0.2f },
        { frequencyRow, "frequency", 0.0f, 0.2f, "10", 0.0f },
        { frequencyRow, "frequency", 0.0f, 0.2f, "30k", 1.0f },
        { widthRow, "width", 0.0f, 0.5f, "0", 0.0f },
        { widthRow, "width", 0.0f, 0.5f, "off", 0.5f },
        { widthRow, "width", 0.0f, 0.5f, "12", 1.0f },
        { pinchRow, "pinch", 0.0f, 0.0f, "150", 1.0f },
        { feedbackRow, "feedback", 0.0f, 0.5f, "-50", 0.25f },
        { feedbackRow, "feedback", 0.0f, 0.5f, "50", 0.75f },
        { mixRow, "mix", 0.0f, 1.0f, "50", 0.5f } };

    OpenEditor open;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " typed '" + c.typed + "'");
        open.set ("range", c.range);
        open.set (c.id, c.start);
        open.type (c.row, c.typed);
        EXPECT_NEAR (open.param (c.id).getValue(), c.expected, 1.0e-4f);
    }
}

TEST (CardContent, StagesSlotCyclesTheRangeAndTheOthersStayPut)
{
    OpenEditor open;
    auto& range = open.param ("range");
    range.setValueNotifyingHost (0.0f);
    GestureCounter gestures (range);

    // The stages slot, the one bound to range.
    auto& stages = *open.editor->surface.slots[0];
    // Each click advances one choice, wrapping from 256 max back to 32 max.
    const float expected[] { 1.0f / 3.0f, 2.0f / 3.0f, 1.0f, 0.0f };

    for (const auto value : expected)
    {
        // (66, 13) lands on the slot's pill.
        SyntheticMouse (stages).click ({ 66.0f, 13.0f });
        EXPECT_FLOAT_EQ (range.getValue(), value);

        // Lit at "128 max" and "256 max" only.
        const auto pill = renderOwnPaint (stages).getPixelAt (75, 19); // under the label
        EXPECT_EQ (pill, value > 0.5f ? open.editor->surface.spec.theme.pillLit : open.editor->surface.spec.theme.pill)
            << "at " << value;
    }

    // Four clicks must give four gestures on range.
    EXPECT_TRUE (gestures.sawGestures (4));

    // Clicking the two unbound slots must leave range and the gesture count as they were.
    for (int i = 1; i < 3; ++i)
        SyntheticMouse (*open.editor->surface.slots[i]).click ({ 66.0f, 13.0f });

    EXPECT_FLOAT_EQ (range.getValue(), 0.0f);
    EXPECT_TRUE (gestures.sawGestures (4));
}

TEST (CardContent, PressOnTheDisplayMovesTheFlagAtEveryWindowSize)
{
    for (const auto width : { 440, 880 })
    {
        SCOPED_TRACE ("window " + juce::String (width));
        OpenEditor open;
        // The height keeps the card's 440 × 614 proportion, so 880 gives a window at twice the
        // scale.
        open.editor->setSize (width, width * 614 / 440);
        open.editor->setVisible (true);
        auto& frequency = open.param ("frequency");
        frequency.setValueNotifyingHost (0.1f);
        GestureCounter gestures (frequency);

        // Card point (217, 183) is the display's x 191: the middle of its plot.
        const auto scale = (float) width / 440.0f;
        // Scaling the card point by the window's ratio checks that the editor maps window pixels
        // back to card coordinates at each size; 217 − 26, the picture's left edge, gives 191.
        const juce::Point<float> inWindow (217.0f * scale, 183.0f * scale);
        auto* target = open.editor->getComponentAt (inWindow.roundToInt());
        ASSERT_NE (dynamic_cast<editorui::SpirrowArt*> (target), nullptr) << "the press does not land on the display";

        const auto local = target->getLocalPoint (open.editor.get(), inWindow);
        EXPECT_NEAR (local.x, 191.0f, 0.01f);
        SyntheticMouse (*target).click (local);

        // A press in the middle of the plot must put frequency at one half and make exactly one
        // gesture.
        EXPECT_FLOAT_EQ (frequency.getValue(), 0.5f);
        EXPECT_TRUE (gestures.sawGestures (1));
    }
}
