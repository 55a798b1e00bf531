// Renders a card to a PNG, so the card can be looked at (and compared) without
// a host or a display. By default it is a demonstration card that puts every
// part of the kit on show:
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
//
// With --plugin it is the plug-in's own card instead (PluginSnapshot.cpp).

#include "card/CardEditor.h"
#include "card/ParameterLookup.h"
#include "card_snapshot/DemoCard.h"
#include "card_snapshot/PluginSnapshot.h"
#include "card_snapshot/PngFile.h"
#include "engine/PluginProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace
{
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

    void setParameter (juce::AudioProcessor& processor, const juce::String& id, float normalised)
    {
        if (auto* param = cardui::parameterWithId (processor, id))
            param->setValueNotifyingHost (normalised);
    }
}

//==============================================================================
int main (int argc, char* argv[])
{
    juce::StringArray args;

    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    const auto usage = [] (std::ostream& stream)
    {
        stream << "usage: card_snapshot [--out file.png] [--scale s] [--width w] [--energy name|0-6] [--picture]\n"
                  "                     [--header-default] [--grain] [--hover x,y] [--needle n] [--mode m]\n"
                  "                     [--lamp-off] [--gain-reduction dB] [--area x,y,w,h]\n"
               << pluginSnapshotUsage;
    };

    if (args.contains ("--help") || args.contains ("-h"))
    {
        usage (std::cout);
        return 0;
    }

    if (args.contains ("--plugin"))
    {
        args.removeString ("--plugin");
        return runPluginSnapshot (args);
    }

    Options options;

    if (! parseArguments (args, options))
    {
        usage (std::cerr);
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

    auto editor = std::make_unique<cardui::CardEditor> (processor, demoCard (processor, { options.energy, options.grain, options.headerDefault, options.picture }), &feed);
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

    if (! writePng (image, options.out))
        return 1;

    std::cout << options.out.getFullPathName() << " (" << image.getWidth() << " x " << image.getHeight() << ")\n";
    return 0;
}
