/*
 * Binds one bottom-bar cell to a ranged parameter looked up by ID and keeps the two in step. The
 * attachment's callback repaints on every parameter change, and paint reads the shown choice
 * through currentChoice. A click moves the parameter to the next choice in the list. Choice values
 * are normalised, since the click passes them through convertFrom0to1 before the attachment sets
 * them. An empty or unknown ID leaves param null, which makes the cell inert and draws its first
 * choice unlit.
 */
#include "Slot.h"

#include "Drawing.h"
#include "ParameterLookup.h"

namespace cardui
{

Slot::Slot (juce::AudioProcessor& processor, const SlotSpec& slotSpec, const Theme& cardTheme)
    : spec (slotSpec),
      theme (&cardTheme)
{
    if (spec.paramId.isNotEmpty())
        param = parameterWithId (processor, spec.paramId);

    if (param != nullptr)
    {
        attachment = std::make_unique<juce::ParameterAttachment> (*param, [this] (float) { repaint(); });
        // Runs the callback once, so the first paint already shows the parameter's state.
        attachment->sendInitialUpdate();

        setMouseCursor (juce::MouseCursor::PointingHandCursor);
        // These hover repaints drive the brightening in paint; an unbound slot never asks for
        // them.
        setRepaintsOnMouseActivity (true);
    }

    setTitle (spec.label);
}

Slot::~Slot() = default;

//==============================================================================
int Slot::currentChoice() const
{
    if (spec.choices.empty())
        return -1;

    return param != nullptr ? nearestChoice (spec.choices, param->getValue()) : 0;
}

void Slot::mouseUp (const juce::MouseEvent& e)
{
    const auto current = currentChoice();

    // mouseWasClicked rules out drags, and unbound or choiceless slots ignore clicks altogether.
    if (param == nullptr || current < 0 || ! e.mouseWasClicked())
        return;

    // Wraps round: with three choices, index 2 steps back to 0.
    const auto next = (current + 1) % (int) spec.choices.size();
    const auto value = spec.choices[(size_t) next].second;

    attachment->setValueAsCompleteGesture (param->convertFrom0to1 (value));

    // A copy, since the callback may well rebuild whatever owns this slot.
    if (auto onPick = spec.onPick)
        onPick (value);
}

//==============================================================================
void Slot::paint (juce::Graphics& g)
{
    const auto box = juce::Rectangle<float> (4.0f, 3.0f,
                                             juce::jmax (0.0f, (float) getWidth() - 8.0f),
                                             juce::jmax (0.0f, (float) getHeight() - 6.0f));
    const auto x0 = box.getX(), y0 = box.getY(), bw = box.getWidth(), bh = box.getHeight();

    g.setColour (theme->inkSoft);
    g.setFont (gill (11.5f, "Regular"));
    g.drawText (spec.label, juce::Rectangle<float> (x0, y0, 0.42f * bw, bh), juce::Justification::centredRight, false);

    // Without any choice the pill stays empty and unlit instead of reading past the list.
    const auto index = currentChoice();
    const auto choice = index >= 0 ? spec.choices[(size_t) index] : Choice();
    // Lit only for a bound slot whose choice sits above half the normalised range, and never for
    // the slot captioned "meter".
    const auto lit = param != nullptr && choice.second > 0.5f && spec.label != "meter";

    // The label takes the left 42 percent of the box, and the pill follows 6 units on, 19 tall and
    // at most 58 wide. A 200-wide slot gives bw = 192 and a pill width of min(58, 105.4) = 58.
    const juce::Rectangle<float> pill (x0 + 0.42f * bw + 6.0f, y0 + (bh - 19.0f) / 2.0f,
                                       juce::jmin (58.0f, 0.58f * bw - 6.0f), 19.0f);

    auto fill = lit ? theme->pillLit : theme->pill;

    if (isMouseOver (false))
        fill = fill.brighter (0.12f);

    g.setColour (fill);
    // A radius of 9.5, half the pill's height, rounds its ends fully.
    g.fillRoundedRectangle (pill, 9.5f);

    g.setColour (juce::Colours::black.withAlpha (0.3f));
    g.drawRoundedRectangle (pill, 9.5f, 0.8f);

    g.setColour (lit ? theme->pillLitInk : theme->pillInk);
    g.setFont (gill (14.0f, "SemiBold"));
    g.drawText (choice.first, pill, juce::Justification::centred, false);
}

} // namespace cardui
