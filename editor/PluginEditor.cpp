/*
 * Describes this plug-in's card as a CardSpec: theme colours, header and footer texts, seven
 * parameter rows, three slots, a header readout and SpirrowArt as the picture. createEditor hands
 * that description to a CardEditor. Several formatters, parsers, the header function and the art
 * factory capture the processor by reference, so they read it whenever the card calls them.
 */
#include "editor/PluginEditor.h"

#include "card/CardEditor.h"
#include "editor/display/SpirrowArt.h"
#include "editor/model/ChainModel.h"
#include "editor/model/ValueTexts.h"
#include "engine/PluginProcessor.h"

namespace editorui
{

cardui::RowSpec percentRow (const char* id, const char* label, const char* description,
                            std::vector<cardui::Energy> energies, bool bipolar)
{
    // A bipolar row's value runs from −100, and a unipolar one's from 0.
    const auto lo = bipolar ? -100.0f : 0.0f;

    cardui::RowSpec row;
    row.id = id;
    row.label = label;
    row.description = description;
    row.energies = std::move (energies);
    // Both lambdas capture lo and bipolar by value, so the row stays valid after this function
    // returns.
    row.formatter = [lo, bipolar] (float n) { return percentText (lo, bipolar, n); };
    row.parser = [lo] (const juce::String& text) { return parsePercent (lo, text); };
    return row;
}

juce::String ribbonText()
{
    return "Evolves from MOSSGRIVE    Latency 0 smp";
}

cardui::CardSpec makeCardSpec (TarvenceAudioProcessor& processor)
{
    using cardui::Energy;

    auto* amount = findParameter (processor, "amount");
    auto* frequency = findParameter (processor, "frequency");
    auto* pinch = findParameter (processor, "pinch");

    cardui::CardSpec spec;

    auto& theme = spec.theme;
    theme.panelTop = juce::Colour (0xFFDAF4FF);
    theme.panelBottom = juce::Colour (0xFF8FCFF2);
    theme.ink = juce::Colour (0xFF13304C);
    theme.inkSoft = juce::Colour (0xFF3C5F7E);
    theme.rule = juce::Colour (0x3313304C);
    theme.hoverFill = juce::Colour (0x40FFFFFF);
    theme.ribbonLeft = juce::Colour (0xFF86D4F7);
    theme.ribbonRight = juce::Colour (0xFF2F84C9);
    theme.ribbonInk = juce::Colour (0xFF0C2740);
    theme.pill = juce::Colour (0xFFEEF9FF);
    theme.pillInk = juce::Colour (0xFF13304C);
    theme.pillLit = juce::Colour (0xFF2F84C9);
    theme.pillLitInk = juce::Colours::white;
    spec.energy = Energy::blue;
    // With grain off, paintGrain returns at once for this card.
    spec.grain = false;

    spec.stage = "STAGE 1";
    spec.title = "MOSSGRIVE ex";
    spec.number = "NO. 005";
    // The ribbon reads "NO. 005", three spaces, then this text.
    spec.ribbon = ribbonText;
    spec.illustrator = "Illus. Velmstrand";
    spec.setNumber = "005/008";
    spec.flavour = "Grown up, it can hold a sound back for seconds and throw it round the room again and again.";
    // The three parameter pointers are looked up once and captured by value. The header readout
    // reads them on every paint, in place of the default "GR" level.
    spec.header = [&processor, amount, frequency, pinch] { return peakDelayText (processor, amount, frequency, pinch); };

    cardui::RowSpec amountRow;
    amountRow.id = "amount";
    amountRow.label = "Amount";
    amountRow.description = "Allpass stages in the chain. More = longer smear.";
    amountRow.energies = { Energy::blue };
    amountRow.formatter = [&processor] (float n) { return amountText (processor, n); };
    amountRow.parser = [&processor] (const juce::String& text) { return parseAmount (processor, text); };

    cardui::RowSpec frequencyRow;
    frequencyRow.id = "frequency";
    frequencyRow.label = "Frequency";
    frequencyRow.description = "Where the smear sits. You can also drag the flag.";
    frequencyRow.energies = { Energy::blue, Energy::plain };
    frequencyRow.formatter = frequencyText;
    frequencyRow.parser = parseFrequency;

    cardui::RowSpec pinchRow;
    pinchRow.id = "pinch";
    pinchRow.label = "Pinch";
    pinchRow.description = "Squeezes the smear narrower, so it rings longer.";
    pinchRow.energies = { Energy::plain };
    pinchRow.formatter = pinchText;
    pinchRow.parser = parsePinch;

    cardui::RowSpec widthRow;
    widthRow.id = "width";
    widthRow.label = "Width";
    widthRow.description = "Spreads the stages over a band: clicks fall like a laser.";
    widthRow.energies = { Energy::blue, Energy::plain };
    widthRow.formatter = widthText;
    widthRow.parser = parseWidth;

    // Rows appear in this order, top to bottom: amount, frequency, width, pinch, feedback, spread,
    // mix. Width comes before pinch even though pinch's spec is built first. Seven rows fill the
    // 200-px band at about 28.6 px each.
    spec.rows = { std::move (amountRow),
                  std::move (frequencyRow),
                  std::move (widthRow),
                  std::move (pinchRow),
                  percentRow ("feedback", "Feedback", "Feeds it back in: zaps ring on into springs and lasers.",
                              { Energy::blue, Energy::red }, true),
                  percentRow ("spread", "Spread", "Pulls left and right apart, up to an octave. Wide and swirly.",
                              { Energy::plain }, false),
                  percentRow ("mix", "Mix", "Blends in the dry sound. Below 100% it combs like a phaser.",
                              { Energy::plain }, false) };

    // The first slot offers four labelled choices at the evenly spaced values 0, 1/3, 2/3 and 1.
    // The other two carry a single entry each.
    spec.slots = { { "stages", "range", { { "32 max", 0.0f }, { "64 max", 1.0f / 3.0f }, { "128 max", 2.0f / 3.0f }, { "256 max", 1.0f } }, {} },
                   { "range", {}, { { "20-20k", 0.0f } }, {} },
                   { "latency", {}, { { "0 smp", 0.0f } }, {} } };

    // CardSurface calls this factory once, in its constructor. It makes a new SpirrowArt per card.
    spec.art = [&processor]() -> std::unique_ptr<juce::Component> { return std::make_unique<SpirrowArt> (processor); };

    return spec;
}

} // namespace editorui

juce::AudioProcessorEditor* TarvenceAudioProcessor::createEditor()
{
    // Under JUCE's editor contract, the caller takes ownership of the returned editor.
    return new cardui::CardEditor (*this, editorui::makeCardSpec (*this), nullptr);
}
