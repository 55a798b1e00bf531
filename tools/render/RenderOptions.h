#pragma once

#include <juce_core/juce_core.h>

namespace render
{
    /** What one run of mossgrive-render was asked to do. */
    struct RenderOptions
    {
        juce::File plugin;               // the .vst3 bundle folder
        juce::File input;                // none: render the built-in click train
        juce::File output;
        juce::StringArray settings;      // "id=value", in the order given
        int blockSize = 512;
        double tailSeconds = 0.0;
        bool showHelp = false;
    };

    /** The bundle used when --plugin is not given: the per-user VST3 folder. */
    juce::File defaultPluginBundle();

    /** Parses the command line (without the program name); relative paths resolve against
        the working folder. Fails with a one-line message on anything it cannot use.
    */
    juce::Result parseOptions (const juce::StringArray& args, RenderOptions& options);

    /** The --help text. */
    juce::String usageText();
}
