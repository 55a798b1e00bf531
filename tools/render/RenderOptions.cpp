/*
 * Parses mossgrive-render's command line into a RenderOptions, one option at a time, and supplies
 * the default bundle and the help text. Every option except help takes a value, given either as
 * the next argument or after '=' in the --name=value form. Values are checked as they are read,
 * and the first bad one ends parsing with a one-line message. Paths resolve against the home
 * folder when they start with "~/", and otherwise against the working folder.
 */
#include "render/RenderOptions.h"

#include "render/StrictNumber.h"

#include <cmath>

namespace render
{
    namespace
    {
        constexpr int maxBlockSize = 65536;
        constexpr double maxTailSeconds = 600.0;

        juce::File resolve (const juce::String& path)
        {
            // Only the "~/" form is expanded; a lone "~" or "~name" goes to getChildFile like any
            // other name.
            if (path.startsWith ("~/"))
                return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (path.substring (2));

            return juce::File::getCurrentWorkingDirectory().getChildFile (path);
        }
    }

    juce::File defaultPluginBundle()
    {
        return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".vst3/MOSSGRIVE ex.vst3");
    }

    juce::Result parseOptions (const juce::StringArray& args, RenderOptions& options)
    {
        // Resetting first means nothing from an earlier call survives; plugin then gets the
        // per-user default, which a later --plugin replaces.
        options = {};
        options.plugin = defaultPluginBundle();
        bool haveOutput = false;

        for (int i = 0; i < args.size(); ++i)
        {
            auto name = args[i];
            juce::String value;
            bool hasValue = false;

            // Help ends parsing at once and skips the output check. Arguments after it are never
            // examined, but a bad option before it has already failed.
            if (name == "-h" || name == "--help")
            {
                options.showHelp = true;
                return juce::Result::ok();
            }

            // Only names starting with "--" are split, so "-o=x" stays whole and is rejected as
            // unknown. "--help=x" is unknown too, because the help test above compares the whole
            // text.
            if (name.startsWith ("--") && name.containsChar ('='))
            {
                value = name.fromFirstOccurrenceOf ("=", false, false);
                name = name.upToFirstOccurrenceOf ("=", false, false);
                hasValue = true;
            }

            static const juce::StringArray valued { "--plugin", "--input", "--output", "-o", "--set", "--block", "--tail" };

            if (! valued.contains (name))
                return juce::Result::fail ("unknown option '" + args[i] + "' (see --help)");

            if (! hasValue)
            {
                if (i + 1 >= args.size())
                    return juce::Result::fail ("option " + name + " needs a value");

                // The next argument is taken as the value even when it starts with a dash: "--tail
                // -1" reads "-1" and then fails the range check.
                value = args[++i];
            }

            if (name == "--plugin")
            {
                options.plugin = resolve (value);
            }
            else if (name == "--input")
            {
                options.input = resolve (value);
            }
            else if (name == "--output" || name == "-o")
            {
                options.output = resolve (value);
                // An empty value, as in "--output=", leaves haveOutput false. With several
                // --output options, the last one counts.
                haveOutput = value.isNotEmpty();
            }
            else if (name == "--set")
            {
                // Only the shape is checked here, an '=' with text before it; the ID and value are
                // checked later by resolveSettings.
                if (! value.containsChar ('=') || value.startsWithChar ('='))
                    return juce::Result::fail ("--set needs ID=VALUE, got '" + value + "'");

                options.settings.add (value);
            }
            else if (name == "--block")
            {
                double n = 0.0;

                // The value must be a whole number: "512" and "5.12e2" pass, while "512.5" and "0"
                // fail.
                if (! parseStrictNumber (value, n) || n != std::floor (n) || n < 1.0 || n > maxBlockSize)
                    return juce::Result::fail ("--block must be a whole number from 1 to " + juce::String (maxBlockSize)
                                               + ", got '" + value + "'");

                options.blockSize = (int) n;
            }
            else if (name == "--tail")
            {
                double seconds = 0.0;

                // The range 0 to 600 is inclusive; "nan" and "inf" are already refused by
                // parseStrictNumber.
                if (! parseStrictNumber (value, seconds) || seconds < 0.0 || seconds > maxTailSeconds)
                    return juce::Result::fail ("--tail must be a number of seconds from 0 to "
                                               + juce::String (maxTailSeconds, 0) + ", got '" + value + "'");

                options.tailSeconds = seconds;
            }
        }

        // A missing output is reported only after every option has been read, so errors in the
        // options come first.
        if (! haveOutput)
            return juce::Result::fail ("no output file given (--output FILE)");

        return juce::Result::ok();
    }

    juce::String usageText()
    {
        return
            "usage: mossgrive-render [options] --output OUT.wav\n"
            "\n"
            "Renders audio offline through the MOSSGRIVE ex VST3 plug-in and writes a 32-bit float WAV file.\n"
            "\n"
            "  --input FILE      WAV (or AIFF) file to process, mono or stereo, at its own sample rate.\n"
            "                    Without it, a built-in test signal is rendered: 2 seconds of stereo at\n"
            "                    48000 Hz, a click every 0.25 s, alternating +0.5 and -0.5.\n"
            "  --output FILE     where to write the result (replaced only when the render succeeds).\n"
            "  --plugin BUNDLE   the .vst3 bundle folder (default: ~/.vst3/MOSSGRIVE ex.vst3).\n"
            "  --set ID=VALUE    set a parameter by its ID to a real value before the first block;\n"
            "                    may be repeated. IDs and ranges:\n"
            "                      amount 0..1, frequency 0..1, pinch 0..1,\n"
            "                      range: the stage range, as its text 32, 64, 128 or 256,\n"
            "                             or as its index 0..3,\n"
            "                      feedback -100..100, spread 0..100, mix 0..100, width 0..10.\n"
            "  --block N         host block size in samples, 1..65536 (default 512).\n"
            "  --tail SECONDS    extra silence processed after the input, 0..600 (default 0).\n"
            "  -h, --help        show this text.\n"
            "\n"
            "Options also take the form --name=value. The output has the input's channel count and\n"
            "length plus the tail. Errors are reported as one line on stderr, with exit status 1\n"
            "(2 for a bad command line); no output file is written then.\n"
            "\n"
            "example: mossgrive-render --input in.wav --output out.wav --set amount=0.8 --set range=128 --set feedback=-40\n";
    }
}
