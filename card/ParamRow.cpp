/*
 * One parameter row of the card: a hover fill, an ability badge or energy icons, a title and
 * description, and the value text at the right. A ParameterAttachment ties the row to its
 * parameter. An optional second attachment to a linked parameter also refreshes the accessible
 * texts, and both repaint on change. Continuous rows take drags, the wheel and typed text. Choice
 * rows cycle on click, or with four or more choices open a menu and follow the wheel. Each change
 * goes through the attachment as a begin/end gesture the host can record.
 */
#include "ParamRow.h"

#include "Drawing.h"
#include "EnergyIcons.h"
#include "ParameterLookup.h"

namespace cardui
{

namespace
{
    // Null when the processor has the id. Otherwise it asserts in debug builds and makes a 0 to 1
    // float parameter for the row to own, so the row never has to handle a missing parameter.
    std::unique_ptr<juce::RangedAudioParameter> placeholderUnlessFound (juce::AudioProcessor& processor,
                                                                        const juce::String& id)
    {
        if (parameterWithId (processor, id) != nullptr)
            return {};

        jassertfalse; // every row must name one of the processor's parameters
        return std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, 1 }, id,
                                                            juce::NormalisableRange<float> (0.0f, 1.0f), 0.0f);
    }

    // Tells numeric text apart from words such as "min" or a parameter's text that holds no
    // number.
    bool holdsDigit (const juce::String& text)
    {
        return text.containsAnyOf ("0123456789");
    }
}

//==============================================================================
ParamRow::ParamRow (juce::AudioProcessor& processor, const RowSpec& rowSpec, const Theme& cardTheme)
    : spec (rowSpec),
      theme (&cardTheme),
      placeholder (placeholderUnlessFound (processor, rowSpec.id)),
      param (placeholder != nullptr ? placeholder.get() : parameterWithId (processor, rowSpec.id)),
      attachment (*param, [this] (float) { repaint(); })
{
    // param is now the found parameter or the placeholder, never null. The initialisers read
    // placeholder to choose param and param to build attachment, so they depend on that member
    // order. The initial update only repaints.
    attachment.sendInitialUpdate();

    if (spec.linkId.isNotEmpty())
    {
        // An unknown linkId is ignored silently; only the row's own id is asserted.
        if (auto* linked = parameterWithId (processor, spec.linkId))
        {
            link = std::make_unique<juce::ParameterAttachment> (*linked, [this] (float)
            {
                refreshAccessibilityTexts();
                repaint();
            });

            link->sendInitialUpdate();
        }
    }

    // Choice rows are clicked and the rest are dragged, as the cursors suggest.
    setMouseCursor (isChoiceRow() ? juce::MouseCursor::PointingHandCursor
                                  : juce::MouseCursor::UpDownResizeCursor);
    setRepaintsOnMouseActivity (true);
    refreshAccessibilityTexts();
}

ParamRow::~ParamRow()
{
    // Closed mid-drag (say, the host shut the window): the host must still see the gesture end.
    if (dragging)
        attachment.endGesture();

    // Detach before the editor is destroyed, so it calls nothing on a row being torn down.
    if (editor != nullptr)
        editor->removeListener (this);
}

//==============================================================================
float ParamRow::currentValue() const
{
    // The normalised value, 0 to 1.
    return param->getValue();
}

void ParamRow::setAsCompleteGesture (float normalised)
{
    // The attachment takes values in the parameter's own range, so the normalised value is
    // converted first.
    attachment.setValueAsCompleteGesture (param->convertFrom0to1 (normalised));
}

juce::String ParamRow::titleText() const
{
    return spec.titleFn != nullptr ? spec.titleFn() : spec.label;
}

juce::String ParamRow::descriptionText() const
{
    return spec.descriptionFn != nullptr ? spec.descriptionFn() : spec.description;
}

void ParamRow::refreshAccessibilityTexts()
{
    setTitle (titleText());
    setDescription (descriptionText());
}

juce::String ParamRow::valueText() const
{
    const auto value = currentValue();

    // The nearest choice's label is shown, so a value lying between choices still gets a label.
    if (isChoiceRow())
        return spec.choices[(size_t) nearestChoice (spec.choices, value)].first;

    if (spec.formatter != nullptr)
        return spec.formatter (value);

    // The suffix is added only in this fallback; a formatter supplies its own units.
    return param->getText (value, 0) + spec.suffix;
}

//==============================================================================
void ParamRow::mouseDown (const juce::MouseEvent& e)
{
    // No drag starts while the text editor is open, on a choice row, or for a popup-menu press.
    if (editor != nullptr || isChoiceRow() || e.mods.isPopupMenu())
        return;

    dragStart = currentValue();
    attachment.beginGesture();
    dragging = true;
}

void ParamRow::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragging)
        return;

    // Right and up both raise the value, so a diagonal drag up-right is the fastest.
    const auto distance = e.getDistanceFromDragStartX() - e.getDistanceFromDragStartY();
    // Example: 100 px right and 50 px up make 150 px, or +0.6 at 0.004 per pixel and +0.06 with
    // shift. Each step is measured from dragStart, so errors don't build up, and the result is
    // clamped to 0 to 1.
    const auto perPixel = e.mods.isShiftDown() ? 0.0004f : 0.004f;
    const auto value = juce::jlimit (0.0f, 1.0f, dragStart + (float) distance * perPixel);

    attachment.setValueAsPartOfGesture (param->convertFrom0to1 (value));
}

void ParamRow::mouseUp (const juce::MouseEvent& e)
{
    // A mouse-up that ends a drag stops here, so it is never also taken as a click.
    if (dragging)
    {
        attachment.endGesture();
        dragging = false;
        return;
    }

    if (! isChoiceRow() || ! e.mouseWasClicked())
        return;

    const auto numChoices = (int) spec.choices.size();

    // Four or more choices open the menu, even on a right click. Fewer choices cycle on a left
    // click: with choices at 0, 0.5 and 1 and value 0.5, index 1 moves to index 2 (1.0), and from
    // there wraps to 0.
    if (numChoices >= 4)
    {
        showChoiceMenu();
        return;
    }

    if (e.mods.isPopupMenu())
        return;

    const auto next = (nearestChoice (spec.choices, currentValue()) + 1) % numChoices;
    setAsCompleteGesture (spec.choices[(size_t) next].second);
}

void ParamRow::showChoiceMenu()
{
    const auto nearest = nearestChoice (spec.choices, currentValue());

    juce::PopupMenu menu;

    for (int i = 0; i < (int) spec.choices.size(); ++i)
        menu.addItem (i + 1, spec.choices[(size_t) i].first, true, i == nearest);

    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this).withMinimumWidth (90),
                        [safeThis = juce::Component::SafePointer<ParamRow> (this)] (int result)
                        {
                            // The menu is asynchronous and the row may be gone by the time it
                            // returns.
                            if (safeThis == nullptr || result <= 0)
                                return;

                            const auto& choices = safeThis->spec.choices;

                            // Ids outside the list are ignored.
                            if (result <= (int) choices.size())
                                safeThis->setAsCompleteGesture (choices[(size_t) (result - 1)].second);
                        });
}

void ParamRow::mouseDoubleClick (const juce::MouseEvent&)
{
    if (isChoiceRow())
        return;

    // A second double-click replaces the open editor; the old one is detached first.
    if (editor != nullptr)
        editor->removeListener (this);

    // A password character of 0 means the text is shown as typed.
    editor = std::make_unique<juce::TextEditor> (juce::String(), (juce::juce_wchar) 0);
    editor->setFont (gill (22.0f, "SemiBold"));
    editor->setJustification (juce::Justification::centredRight);
    editor->setColour (juce::TextEditor::backgroundColourId, theme->pill);
    editor->setColour (juce::TextEditor::textColourId, theme->pillInk);
    editor->setColour (juce::TextEditor::outlineColourId, theme->ink.withAlpha (0.4f));
    editor->setColour (juce::TextEditor::focusedOutlineColourId, theme->accent);

    const auto value = currentValue();
    // Pre-filled without the suffix and fully selected, so typing replaces it.
    editor->setText (spec.formatter != nullptr ? spec.formatter (value) : param->getText (value, 0), false);
    editor->selectAll();

    editor->addListener (this);
    addAndMakeVisible (*editor);

    const auto w = getWidth(), h = getHeight();
    const auto s = juce::jmin (w, 112);
    // Placed over the value column. Example: a 400×60 row gives s = 112 and bounds (292, 5, 96,
    // 50).
    editor->setBounds (w - s + 4, 5, juce::jmax (0, s - 16), juce::jmax (0, h - 10));

    editor->grabKeyboardFocus();
    repaint();
}

void ParamRow::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // Both wheel axes count, so horizontal scrolling works as well.
    const auto movement = wheel.deltaX + wheel.deltaY;

    if (! isChoiceRow())
    {
        // One whole gesture per event, even at a limit, so hosts record each notch.
        const auto perUnit = e.mods.isShiftDown() ? 0.01f : 0.05f;

        attachment.beginGesture();
        attachment.setValueAsPartOfGesture (param->convertFrom0to1 (juce::jlimit (0.0f, 1.0f, currentValue() + movement * perUnit)));
        attachment.endGesture();
        return;
    }

    const auto numChoices = (int) spec.choices.size();

    // Choice rows with fewer than four choices ignore the wheel; they cycle by click instead.
    if (numChoices < 4)
        return;

    // Trackpads send many tiny movements; gather them so one flick moves one choice.
    wheelAccum += movement;

    if (std::abs (wheelAccum) < 0.1f)
        return;

    // A positive movement steps to the previous choice. Example: deltas of 0.04 then 0.07 sum to
    // 0.11 and move one choice; the clamp below stops at the ends instead of wrapping.
    const auto step = wheelAccum > 0.0f ? -1 : 1;
    wheelAccum = 0.0f;

    const auto index = juce::jlimit (0, numChoices - 1, nearestChoice (spec.choices, currentValue()) + step);
    setAsCompleteGesture (spec.choices[(size_t) index].second);
}

//==============================================================================
void ParamRow::textEditorReturnKeyPressed (juce::TextEditor&)
{
    closeEditor (true);
}

void ParamRow::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    closeEditor (false);
}

void ParamRow::textEditorFocusLost (juce::TextEditor&)
{
    // Deferred, so that whatever took the focus away finishes its own handling
    // before the editor disappears from under it.
    juce::MessageManager::callAsync ([safeThis = juce::Component::SafePointer<ParamRow> (this)]
                                     {
                                         if (safeThis != nullptr)
                                             safeThis->closeEditor (true);
                                     });
}

void ParamRow::closeEditor (bool apply)
{
    // Return followed by the loss of focus reaches here twice; the second call finds no editor and
    // does nothing.
    if (editor == nullptr)
        return;

    // The text is read, and the listener removed, before the editor is destroyed.
    const auto text = editor->getText();
    editor->removeListener (this);
    editor.reset();

    if (apply)
        applyTyped (text);

    repaint();
}

void ParamRow::applyTyped (const juce::String& text)
{
    // A parser gives a normalised value: negatives and NaN are dropped, and values above 1 are
    // clamped to 1.
    if (spec.parser != nullptr)
    {
        const auto parsed = spec.parser (text);

        if (! (parsed >= 0.0f)) // also rejects NaN
            return;

        setAsCompleteGesture (juce::jmin (parsed, 1.0f));
        return;
    }

    // Lowercases and strips '%', 'd', 'b' and spaces, so "-6 dB" becomes "-6" and "50 %" becomes
    // "50".
    const auto typed = text.trim().toLowerCase().removeCharacters ("%db ");

    if (typed == "min")
    {
        setAsCompleteGesture (0.0f);
        return;
    }

    if (typed == "max")
    {
        setAsCompleteGesture (1.0f);
        return;
    }

    // Apart from "min" and "max", text without a digit is ignored.
    if (! holdsDigit (typed))
        return;

    // The parameter's own texts are the only reader we can trust for its units and
    // rounding, so look for the positions that show the nearest number and take the
    // middle of that run.
    const auto target = typed.getDoubleValue();
    // Scans the 4001 positions 0, 0.00025, … 1, reading the parameter's text at each. Example: for
    // a range of 0 to 10 shown as whole numbers, typing "3" matches the positions from 0.25 to
    // 0.35, whose mean is 0.3.
    auto best = 1.0e30;
    auto sum = 0.0;
    int count = 0;

    for (int i = 0; i <= 4000; ++i)
    {
        const auto position = (float) i / 4000.0f;
        const auto shown = param->getText (position, 0);

        if (! holdsDigit (shown))
            continue;

        // getDoubleValue reads only the leading number, so units that follow it in the text don't
        // matter.
        const auto distance = std::abs (shown.getDoubleValue() - target);

        // Within 1e-9 counts as a tie, so every position showing the same number joins the run.
        if (distance < best - 1.0e-9)
        {
            best = distance;
            sum = position;
            count = 1;
        }
        else if (std::abs (distance - best) <= 1.0e-9)
        {
            sum += position;
            ++count;
        }
    }

    // count stays 0 only when no position showed a digit; then nothing changes.
    if (count > 0)
        setAsCompleteGesture (juce::jlimit (0.0f, 1.0f, (float) (sum / count)));
}

//==============================================================================
void ParamRow::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    // The fill also stays while dragging, once the pointer has left the row.
    if (isMouseOverOrDragging (false))
    {
        g.setColour (theme->hoverFill);
        g.fillRoundedRectangle (2.0f, 1.0f, juce::jmax (0.0f, w - 4.0f), juce::jmax (0.0f, h - 2.0f), 6.0f);
    }

    // The value column is up to 118 wide at the right, with a left margin of 12 unless the row is
    // narrower. Example: w = 400 gives left 12 and right 282.
    const auto valueWidth = juce::jmin (w, 118.0f);
    const auto left = juce::jmin (w - valueWidth, 12.0f);
    const auto right = w - valueWidth;

    float titleX = 0.0f;
    juce::Colour titleColour;

    if (spec.ability)
    {
        // An 18-tall badge centred on the row; the title starts 9 past its right edge.
        const juce::Rectangle<float> badge (left, h / 2.0f - 9.0f, 62.0f, 18.0f);
        g.setColour (theme->accent);
        g.fillRoundedRectangle (badge, 4.0f);

        g.setColour (juce::Colours::white);
        g.setFont (gill (15.0f, "Bold Italic"));
        g.drawText ("Ability", badge, juce::Justification::centred, false);

        titleX = left + 71.0f;
        titleColour = theme->accentInk;
    }
    else
    {
        for (size_t k = 0; k < spec.energies.size(); ++k)
            drawEnergy (g, { left + 9.0f + 20.0f * (float) k, h / 2.0f - 5.0f }, 8.5f, spec.energies[k]);

        titleX = left + 66.0f;
        titleColour = theme->ink;
    }

    g.setColour (titleColour);
    g.setFont (gill (19.0f, "SemiBold"));
    // The title fills the top 62%, bottom-aligned and clipped without ellipsis. The description
    // below may run 40 into the value column and is ellipsised.
    g.drawText (titleText(), juce::Rectangle<float> (titleX, 0.0f, right - titleX, 0.62f * h),
                juce::Justification::bottomLeft, false);

    g.setColour (theme->inkSoft);
    g.setFont (gill (11.5f, "Regular"));
    g.drawText (descriptionText(), juce::Rectangle<float> (titleX, 0.6f * h, right - titleX + 40.0f, 0.36f * h),
                juce::Justification::topLeft, true);

    // The value is hidden while the text editor sits over its place.
    if (editor == nullptr)
    {
        g.setColour (spec.ability ? theme->accentInk : theme->ink);
        g.setFont (gill (isChoiceRow() ? 22.0f : 26.0f, "SemiBold"));
        g.drawText (valueText(),
                    juce::Rectangle<float> (w - valueWidth, 2.0f, juce::jmax (0.0f, valueWidth - 14.0f), juce::jmax (0.0f, h - 4.0f)),
                    juce::Justification::centredRight, false);
    }
}

} // namespace cardui
