// Renders a demonstration card to a PNG, so the card can be looked at (and
// compared) without a host or a display:
//
//   card_snapshot [--out card.png] [--scale 2] [--width 880] [--energy dark]
//                 [--picture] [--header-default] [--grain] [--hover X,Y]
//                 [--needle 0.7] [--mode 4] [--lamp-off] [--gain-reduction 3.2]
//                 [--area X,Y,W,H]
//
// --scale is the pixel density of the PNG, --width the editor window's width in
// logical pixels (330 to 880). Without --picture the card shows its meter, whose
// face follows --energy (plain, grey, dark, red, blue, yellow, purple or 0-6).
// --area crops the PNG to a rectangle given in card coordinates (440 x 614).

#include "card/CardEditor.h"
#include "engine/PluginProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace
{
    //==============================================================================
    /** Stands in for a real picture: something that shows where the picture sits. */
    class DemoPicture final : public juce::Component
    {
    public:
        void paint (juce::Graphics& g) override
        {
            const auto area = getLocalBounds().toFloat();
            g.setGradientFill (juce::ColourGradient (juce::Colour (0xFF10243A), area.getTopLeft(),
                                                     juce::Colour (0xFF2F84C9), area.getBottomRight(), false));
            g.fillRect (area);

            g.setColour (juce::Colours::white.withAlpha (0.6f));
            juce::Path curve;
            curve.startNewSubPath (area.getX(), area.getCentreY());

            for (float x = 0.0f; x <= area.getWidth(); x += 4.0f)
                curve.lineTo (x, area.getCentreY() - 60.0f * std::exp (-std::pow ((x - 190.0f) / 50.0f, 2.0f)));

            g.strokePath (curve, juce::PathStrokeType (2.0f));
        }
    };

    //==============================================================================
    struct Options
    {
        juce::File out { juce::File::getCurrentWorkingDirectory().getChildFile ("card_snapshot.png") };
        float scale = 1.0f;
        int width = 440;
        cardui::Energy energy = cardui::Energy::blue;
        bool picture = false;
        bool headerDefault = false;
        bool grain = false;
        bool hover = false;
        juce::Point<float> pointer;
        float needle = 0.0f;
        int mode = 1;
        bool lamp = true;
        float gainReduction = 0.0f;
        juce::Rectangle<float> area { 0.0f, 0.0f, 440.0f, 614.0f };
    };

    bool parseEnergy (const juce::String& text, cardui::Energy& energy)
    {
        const juce::StringArray names { "plain", "grey", "dark", "red", "blue", "yellow", "purple" };
        auto index = names.indexOf (text.trim().toLowerCase());

        if (index < 0 && text.containsOnly ("0123456789") && text.isNotEmpty())
            index = text.getIntValue();

        if (index < 0 || index > 6)
            return false;

        energy = (cardui::Energy) index;
        return true;
    }

    bool parseArguments (const juce::StringArray& args, Options& o)
    {
        for (int i = 0; i < args.size(); ++i)
        {
            const auto& a = args[i];
            const auto next = [&] { return i + 1 < args.size() ? args[++i] : juce::String(); };

            if (a == "--out")                 o.out = juce::File::getCurrentWorkingDirectory().getChildFile (next());
            else if (a == "--scale")          o.scale = next().getFloatValue();
            else if (a == "--width")          o.width = next().getIntValue();
            else if (a == "--energy")         { if (! parseEnergy (next(), o.energy)) return false; }
            else if (a == "--picture")        o.picture = true;
            else if (a == "--header-default") o.headerDefault = true;
            else if (a == "--grain")          o.grain = true;
            else if (a == "--hover")
            {
                const auto xy = juce::StringArray::fromTokens (next(), ",", "");
                if (xy.size() != 2) return false;
                o.hover = true;
                o.pointer = { xy[0].getFloatValue(), xy[1].getFloatValue() };
            }
            else if (a == "--needle")         o.needle = next().getFloatValue();
            else if (a == "--mode")           o.mode = next().getIntValue();
            else if (a == "--lamp-off")       o.lamp = false;
            else if (a == "--gain-reduction") o.gainReduction = next().getFloatValue();
            else if (a == "--area")
            {
                const auto r = juce::StringArray::fromTokens (next(), ",", "");
                if (r.size() != 4) return false;
                o.area = { r[0].getFloatValue(), r[1].getFloatValue(), r[2].getFloatValue(), r[3].getFloatValue() };
            }
            else return false;
        }

        return o.scale > 0.0f && o.width > 0;
    }

    //==============================================================================
    juce::String percentText (float n)
    {
        return juce::String (juce::roundToInt (n * 100.0f)) + "%";
    }

    /** A card that puts every part of the kit on show. */
    cardui::CardSpec demoCard (juce::AudioProcessor& processor, const Options& o)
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
        feedback.descriptionFn = [&processor]
        {
            for (auto* p : processor.getParameters())
                if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
                    if (ranged->getParameterID() == "range")
                        return "Rings on through up to " + ranged->getCurrentValueAsText() + " stages.";

            return juce::String ("Rings on.");
        };
        feedback.linkId = "range";
        spec.rows.push_back (feedback);

        cardui::RowSpec range;
        range.id = "range";
        range.label = "Stage Range";
        range.description = "Most stages the chain may hold.";
        range.energies = { Energy::grey };
        range.choices = { { "32", 0.0f }, { "64", 1.0f / 3.0f }, { "128", 2.0f / 3.0f }, { "256", 1.0f } };
        spec.rows.push_back (range);

        cardui::RowSpec mix;
        mix.id = "mix";
        mix.label = "Mix";
        mix.description = "Blends in the dry sound.";
        mix.energies = { Energy::yellow };
        mix.choices = { { "Dry", 0.0f }, { "Half", 0.5f }, { "Wet", 1.0f } };
        spec.rows.push_back (mix);

        spec.slots.push_back ({ "stages", "range",
                                { { "32 max", 0.0f }, { "64 max", 1.0f / 3.0f }, { "128 max", 2.0f / 3.0f }, { "256 max", 1.0f } },
                                {} });
        spec.slots.push_back ({ "range", {}, { { "20-20k", 0.0f } }, {} });
        spec.slots.push_back ({ "latency", {}, { { "0 smp", 0.0f } }, {} });

        if (o.picture)
            spec.art = [] { return std::make_unique<DemoPicture>(); };

        return spec;
    }

    void setParameter (juce::AudioProcessor& processor, const juce::String& id, float normalised)
    {
        for (auto* p : processor.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
                if (ranged->getParameterID() == id)
                    ranged->setValueNotifyingHost (normalised);
    }
}

//==============================================================================
int main (int argc, char* argv[])
{
    juce::StringArray args;

    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    Options options;

    if (! parseArguments (args, options))
    {
        std::cerr << "usage: card_snapshot [--out file.png] [--scale s] [--width w] [--energy name|0-6] [--picture]\n"
                     "                     [--header-default] [--grain] [--hover x,y] [--needle n] [--mode m]\n"
                     "                     [--lamp-off] [--gain-reduction dB] [--area x,y,w,h]\n";
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI gui;

    TarvenceAudioProcessor processor;
    setParameter (processor, "amount", 0.5f);
    setParameter (processor, "range", 2.0f / 3.0f);
    setParameter (processor, "width", 0.25f);
    setParameter (processor, "pinch", 0.3f);
    setParameter (processor, "feedback", 0.75f);

    cardui::VuFeed feed;
    feed.needle = options.needle;
    feed.mode = options.mode;
    feed.on = options.lamp;
    feed.gainReduction = options.gainReduction;

    auto editor = std::make_unique<cardui::CardEditor> (processor, demoCard (processor, options), &feed);
    editor->setSize (options.width, juce::roundToInt ((float) options.width * 614.0f / 440.0f));

    // The attachments deliver their first values through the message loop.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);

    if (options.hover)
    {
        editor->surface.mouse = options.pointer;
        editor->surface.hover = true;
    }

    const auto windowScale = (float) editor->getWidth() / 440.0f;
    const auto grab = (options.area * windowScale).getSmallestIntegerContainer()
                          .getIntersection (editor->getLocalBounds());
    const auto image = editor->createComponentSnapshot (grab, true, options.scale);

    options.out.deleteFile();
    juce::FileOutputStream stream (options.out);
    juce::PNGImageFormat png;

    if (! stream.openedOk() || ! png.writeImageToStream (image, stream))
    {
        std::cerr << "could not write " << options.out.getFullPathName() << "\n";
        return 1;
    }

    std::cout << options.out.getFullPathName() << " (" << image.getWidth() << " x " << image.getHeight() << ")\n";
    return 0;
}
