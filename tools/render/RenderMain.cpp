// mossgrive-render: an offline VST3 host for rendering files through MOSSGRIVE ex.

#include "render/OfflineRender.h"
#include "render/RenderOptions.h"

#include <juce_events/juce_events.h>

#include <iostream>

int main (int argc, char** argv)
{
    juce::StringArray args;

    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    render::RenderOptions options;

    if (const auto parsed = render::parseOptions (args, options); parsed.failed())
    {
        std::cerr << "mossgrive-render: " << parsed.getErrorMessage() << std::endl;
        return 2;
    }

    if (options.showHelp)
    {
        std::cout << render::usageText();
        return 0;
    }

    // JUCE's VST3 host creates and talks to the plug-in on a message thread.
    const juce::ScopedJuceInitialiser_GUI juceRuntime;

    if (const auto rendered = render::renderOffline (options); rendered.failed())
    {
        std::cerr << "mossgrive-render: " << rendered.getErrorMessage() << std::endl;
        return 1;
    }

    return 0;
}
