/*
 * Builds the specification of the demonstration card: a fixed theme, fixed text, seven rows bound
 * to processor parameters by id, three slots and, on request, a picture factory. The options
 * choose the meter's energy, grain, whether the header lambda is set and whether art is set. The
 * feedback row's description lambda holds the processor by reference, so the processor must
 * outlive the returned spec and every card built from it. Formatters and description lambdas run
 * whenever the card asks for text, so they read the parameters' current values rather than values
 * fixed here.
 */
#include "card_snapshot/DemoCard.h"

#include "card/ParameterLookup.h"

#include <cmath>

namespace
{
    //==============================================================================
    /** Stands in for a real picture: something that shows where the picture sits. */
    class DemoPicture final : public juce::Component
    {
    public:
        // Paints a diagonal gradient and then a white curve along the vertical centre with one
        // bump. The bump peaks 60 px above centre at x = 190 and falls off with width 50: at x =
        // 240 it is 60 · e⁻¹ ≈ 22 px high, and at x = 290 about 1 px.
        void paint (juce::Graphics& g) override
        {
            const auto area = getLocalBounds().toFloat();
            g.setGradientFill (juce::ColourGradient (juce::Colour (0xFF10243A), area.getTopLeft(),
                                                     juce::Colour (0xFF2F84C9), area.getBottomRight(), false));
            g.fillRect (area);

            g.setColour (juce::Colours::white.withAlpha (0.6f));
            juce::Path curve;
            curve.startNewSubPath (area.getX(), area.getCentreY());

            // Steps of 4 px keep the path short, and the bump is wide enough that it still looks
            // smooth; x runs from 0 because local bounds start at the origin.
            for (float x = 0.0f; x <= area.getWidth(); x += 4.0f)
                curve.lineTo (x, area.getCentreY() - 60.0f * std::exp (-std::pow ((x - 190.0f) / 50.0f, 2.0f)));

            g.strokePath (curve, juce::PathStrokeType (2.0f));
        }
    };

    //==============================================================================
    juce::String percentText (float n)
    {
        // Normalised value to a whole percentage; for example, 0.3 gives "30%".
        return juce::String (juce::roundToInt (n * 100.0f)) + "%";
    }
} // namespace

// The processor is only captured by the feedback row's description; every other row refers to its
// parameter by id alone.
cardui::CardSpec demoCard (juce::AudioProcessor& processor, const DemoCardOptions& o)
{
    using cardui::Energy;

    cardui::CardSpec spec;
    auto& t = spec.theme;
    t.panelTop = juce::Colour (0xFFDAF4FF);
    t.panelBottom = juce::Colour (0xFF8FCFF2);
    t.ink = juce::Colour (0xFF13304C);
    t.inkSoft = juce::Colour (0xFF3C5F7E);
    t.rule = juce::Colour (0x3313304C);
    t.hoverFill = juce::Colour (0x40FFFFFF);
    t.ribbonLeft = juce::Colour (0xFF86D4F7);
    t.ribbonRight = juce::Colour (0xFF2F84C9);
    t.ribbonInk = juce::Colour (0xFF0C2740);
    t.pill = juce::Colour (0xFFEEF9FF);
    t.pillInk = juce::Colour (0xFF13304C);
    t.pillLit = juce::Colour (0xFF2F84C9);
    t.pillLitInk = juce::Colours::white;

    spec.energy = o.energy;
    spec.grain = o.grain;
    spec.stage = "STAGE 1";
    spec.title = "MOSSGRIVE ex";
    spec.number = "NO. 005";
    spec.flavour = "Grown up, it can hold a sound back for seconds and throw it round the room again and again.";
    spec.illustrator = "Illus. Velmstrand";
    spec.setNumber = "005/008";
    spec.ribbon = [] { return juce::String ("Evolves from MOSSGRIVE    Latency 0 smp"); };

    // Without --header-default the header shows a fixed "4.27 ms"; with it, spec.header keeps
    // whatever value CardSpec starts with.
    if (! o.headerDefault)
        spec.header = [] { return std::make_pair (juce::String ("4.27"), juce::String ("ms")); };

    cardui::RowSpec amount;
    amount.id = "amount";
    amount.label = "Amount";
    amount.description = "Allpass stages in the chain. More = longer smear.";
    amount.energies = { Energy::blue };
    spec.rows.push_back (amount);

    cardui::RowSpec frequency;
    frequency.id = "frequency";
    frequency.label = "Frequency";
    frequency.description = "Where the smear sits.";
    frequency.energies = { Energy::blue, Energy::plain };
    // Maps the normalised value exponentially onto 20 Hz to 20 kHz: 0 gives "20 Hz", 0.5 gives 20
    // · 31.6 ≈ "632 Hz", and 1 gives "20.0 kHz". At 1000 Hz and above it switches to kHz with one
    // decimal.
    frequency.formatter = [] (float n)
    {
        const auto hz = 20.0 * std::pow (1000.0, (double) n);
        return hz >= 1000.0 ? juce::String (hz / 1000.0, 1) + " kHz" : juce::String (juce::roundToInt (hz)) + " Hz";
    };
    spec.rows.push_back (frequency);

    cardui::RowSpec width;
    width.id = "width";
    width.label = "Laser Sweep";
    width.description = "Spreads the stages over a band.";
    width.ability = true;
    width.suffix = " oct";
    spec.rows.push_back (width);

    cardui::RowSpec pinch;
    pinch.id = "pinch";
    pinch.label = "Pinch";
    pinch.description = "Squeezes the smear narrower.";
    pinch.energies = { Energy::plain, Energy::dark, Energy::purple };
    pinch.formatter = percentText;
    spec.rows.push_back (pinch);

    cardui::RowSpec feedback;
    feedback.id = "feedback";
    feedback.label = "Feedback";
    feedback.energies = { Energy::blue, Energy::red };
    // Rebuilt on each call from the range parameter's current text, so the sentence follows that
    // parameter; if no parameter has the id "range", it falls back to a plain sentence.
    feedback.descriptionFn = [&processor]
    {
        if (auto* range = cardui::parameterWithId (processor, "range"))
            return "Rings on through up to " + range->getCurrentValueAsText() + " stages.";

        return juce::String ("Rings on.");
    };
    feedback.linkId = "range";
    spec.rows.push_back (feedback);

    cardui::RowSpec range;
    range.id = "range";
    range.label = "Stage Range";
    range.description = "Most stages the chain may hold.";
    range.energies = { Energy::grey };
    // Four named positions at thirds of the normalised range; the snapshot's main sets range to
    // 2/3, so the card opens on "128".
    range.choices = { { "32", 0.0f }, { "64", 1.0f / 3.0f }, { "128", 2.0f / 3.0f }, { "256", 1.0f } };
    spec.rows.push_back (range);

    cardui::RowSpec mix;
    mix.id = "mix";
    mix.label = "Mix";
    mix.description = "Blends in the dry sound.";
    mix.energies = { Energy::yellow };
    mix.choices = { { "Dry", 0.0f }, { "Half", 0.5f }, { "Wet", 1.0f } };
    spec.rows.push_back (mix);

    // The "stages" slot follows the range parameter, with labels at the same four positions as its
    // choices. The other two slots have no parameter and one fixed label each.
    spec.slots.push_back ({ "stages", "range",
                            { { "32 max", 0.0f }, { "64 max", 1.0f / 3.0f }, { "128 max", 2.0f / 3.0f }, { "256 max", 1.0f } },
                            {} });
    spec.slots.push_back ({ "range", {}, { { "20-20k", 0.0f } }, {} });
    spec.slots.push_back ({ "latency", {}, { { "0 smp", 0.0f } }, {} });

    // The factory makes a new DemoPicture on each call; without it the card shows its meter
    // instead.
    if (o.picture)
        spec.art = [] { return std::make_unique<DemoPicture>(); };

    return spec;
}
