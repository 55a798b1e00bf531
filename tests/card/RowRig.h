/*
 * Builds one cardui::ParamRow on a parameter looked up by ID, sized 400 by 29 with a fixed theme,
 * and a GestureCounter watching that parameter, so tests can drive the row with SyntheticMouse and
 * read the parameter back. The constructor writes the start value first, then creates the row and
 * the counter; the destructor resets the counter before the row. continuousRow and choiceRow build
 * the specs the rig takes.
 */
#pragma once

#include "GestureCounter.h"
#include "SyntheticMouse.h"

#include "card/ParamRow.h"
#include "card/ParameterLookup.h"

#include <memory>

namespace controltest
{

//==============================================================================
/** One row on one parameter, at the card's row size, with a host's view of its gestures. */
struct RowRig
{
    RowRig (juce::AudioProcessor& processor, const cardui::RowSpec& spec, float startValue)
        : parameter (*cardui::parameterWithId (processor, spec.id))
    {
        // Written before the row and the counter exist, so the row is built at this value and the
        // counter is not yet watching this setup change.
        parameter.setValueNotifyingHost (startValue);

        theme.ink = juce::Colours::black;
        theme.inkSoft = juce::Colour (0xFF555555);
        theme.hoverFill = juce::Colour (0x22000000);
        theme.pill = juce::Colour (0xFFEEEEEE);
        theme.pillInk = juce::Colour (0xFF111111);

        row = std::make_unique<cardui::ParamRow> (processor, spec, theme);
        row->setBounds (0, 0, 400, 29);
        gestures = std::make_unique<GestureCounter> (parameter);
    }

    ~RowRig()
    {
        gestures.reset();
        row.reset();
    }

    float value() const { return parameter.getValue(); }
    SyntheticMouse mouse() const { return SyntheticMouse (*row); }

    // Scans the row's current children and returns the first TextEditor, or nullptr when the row
    // holds none at that moment.
    juce::TextEditor* typedEntry() const
    {
        for (auto* child : row->getChildren())
            if (auto* editor = dynamic_cast<juce::TextEditor*> (child))
                return editor;

        return nullptr;
    }

    // Runs the message loop for the given milliseconds, so queued asynchronous callbacks arrive
    // before the test checks.
    static void pump (int ms = 20) { juce::MessageManager::getInstance()->runDispatchLoopUntil (ms); }

    juce::RangedAudioParameter& parameter;
    cardui::Theme theme;
    std::unique_ptr<cardui::ParamRow> row;
    std::unique_ptr<GestureCounter> gestures;
};

inline cardui::RowSpec continuousRow (const juce::String& id)
{
    cardui::RowSpec spec;
    spec.id = id;
    spec.label = "Title";
    spec.description = "What it does";
    return spec;
}

inline cardui::RowSpec choiceRow (const juce::String& id, int numChoices)
{
    auto spec = continuousRow (id);

    // Choices are spread evenly over 0 to 1: with 3 they are "choice 1" at 0, "choice 2" at 0.5
    // and "choice 3" at 1; with 0 the list stays empty.
    for (int i = 0; i < numChoices; ++i)
        spec.choices.push_back ({ "choice " + juce::String (i + 1), (float) i / (float) (numChoices - 1) });

    return spec;
}

} // namespace controltest
