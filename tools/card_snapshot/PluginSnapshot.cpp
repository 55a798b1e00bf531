// The plug-in mode of card_snapshot: the plug-in's own card, as a host would open
// it, rendered to PNG files. The display animates by painted frames rather than by
// wall-clock time, so the same arguments always give the same pictures.

#include "card_snapshot/PluginSnapshot.h"

#include "card/ParameterLookup.h"
#include "card_snapshot/PngFile.h"
#include "engine/PluginProcessor.h"
#include "render/StrictNumber.h"
#include "render/TestSignal.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <complex>
#include <cstdlib>
#include <iostream>
#include <utility>
#include <vector>

// Printed after the plain mode's usage lines. The ranges it gives are the ones
// parsePluginArguments enforces.
const char* const pluginSnapshotUsage =
    "       card_snapshot --plugin [--out file.png] [--scale s] [--set id=normalised]... [--tick seconds]\n"
    "                     [--audio seconds] [--frames n] [--series dir]\n"
    "\n"
    "--plugin renders the plug-in's own card with its dispersion display:\n"
    "  --out file.png      the picture (default card_snapshot.png)\n"
    "  --scale s           pixel density, 1 gives 440 x 614 pixels (0 < s <= 4, default 1)\n"
    "  --set id=n          sets a parameter to a normalised value 0..1 before the card opens;\n"
    "                      ids: amount, frequency, pinch, range, feedback, spread, mix, width\n"
    "  --tick seconds      the display's animation clock at the first frame (SNAP_TICK);\n"
    "                      without it SNAP_TICK is taken from the environment\n"
    "  --audio seconds     plays this much of a click train over a 110 Hz sawtooth through the\n"
    "                      processor first (0..60, default 0); the signal then keeps playing,\n"
    "                      1/60 s per frame\n"
    "  --frames n          paints n frames, 1/60 s apart, and keeps the last (1..1000, default 1)\n"
    "  --series dir        writes every frame as dir/frame-000.png, frame-001.png ... instead\n";

namespace
{
    //==============================================================================
    struct PluginOptions
    {
        juce::File out = juce::File::getCurrentWorkingDirectory().getChildFile ("card_snapshot.png");
        double scale = 1.0;
        // Kept in command-line order and applied in that order, so a later --set for the same id
        // wins.
        std::vector<std::pair<juce::String, float>> settings;
        // Kept as the trimmed text the user gave and passed to SNAP_TICK unchanged; empty means
        // --tick was not given.
        juce::String tick;
        double audioSeconds = 0.0;
        int frames = 1;
        // A default-constructed File means no series was asked for; runPluginSnapshot checks
        // against juce::File() for that.
        juce::File series;
    };

    // Used both to prepare the processor and to generate the signal, so the sawtooth's pitch and
    // the 1/60 s step per frame are measured in these samples.
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;

    bool readNumber (const juce::String& text, double lowest, double highest, double& value)
    {
        // Strict parse, then an inclusive range check; text that is not wholly a number fails
        // before the range check.
        return render::parseStrictNumber (text, value) && value >= lowest && value <= highest;
    }

    // Every option takes exactly one value. An unknown option or a missing value fails at once.
    // Repeated options overwrite earlier ones, except --set, which accumulates.
    juce::Result parsePluginArguments (const juce::StringArray& args, PluginOptions& o)
    {
        for (int i = 0; i < args.size(); ++i)
        {
            const auto& a = args[i];
            static const juce::StringArray valued{ "--out",   "--scale",  "--set",   "--tick",
                                                   "--audio", "--frames", "--series" };

            if (! valued.contains (a))
                return juce::Result::fail ("unknown option '" + a + "' (see --help)");

            if (i + 1 >= args.size())
                return juce::Result::fail (a + " needs a value");

            const auto value = args[++i];
            const auto bad = [&] (const juce::String& wanted)
            { return juce::Result::fail (a + " wants " + wanted + ", not '" + value + "'"); };
            double number = 0.0;

            if (a == "--out")
            {
                o.out = juce::File::getCurrentWorkingDirectory().getChildFile (value);
            }
            else if (a == "--scale")
            {
                // The range check allows 0, so the extra test rejects it: the scale must be
                // strictly positive.
                if (! readNumber (value, 0.0, 4.0, o.scale) || o.scale <= 0.0)
                    return bad ("a number above 0 and at most 4");
            }
            else if (a == "--set")
            {
                const auto id = value.upToFirstOccurrenceOf ("=", false, false).trim();

                // upToFirstOccurrenceOf returns the whole text when there is no '=', so "mix"
                // alone would give a non-empty id; the containsChar test catches that. "=0.5"
                // fails on the empty id.
                if (! value.containsChar ('=') || id.isEmpty())
                    return bad ("id=normalised");

                if (! readNumber (value.fromFirstOccurrenceOf ("=", false, false), 0.0, 1.0, number))
                    return bad ("a normalised value from 0 to 1 after '" + id + "='");

                o.settings.emplace_back (id, (float) number);
            }
            else if (a == "--tick")
            {
                // Much further out, 1/60 s is below the float clock's precision and the frames stop moving evenly.
                if (! readNumber (value, -1.0e4, 1.0e4, number))
                    return bad ("a number of seconds from -10000 to 10000");

                o.tick = value.trim();
            }
            else if (a == "--audio")
            {
                if (! readNumber (value, 0.0, 60.0, o.audioSeconds))
                    return bad ("a number of seconds from 0 to 60");
            }
            else if (a == "--frames")
            {
                // The range check alone would accept 2.5; the floor comparison rejects anything
                // that is not whole.
                if (! readNumber (value, 1.0, 1000.0, number) || number != std::floor (number))
                    return bad ("a whole number from 1 to 1000");

                o.frames = (int) number;
            }
            else if (a == "--series")
            {
                o.series = juce::File::getCurrentWorkingDirectory().getChildFile (value);
            }
        }

        return juce::Result::ok();
    }

    //==============================================================================
    /** Clicks, which the chain smears into chirps, over a band-limited 110 Hz sawtooth. A click's
        energy spreads too thin to rise far in a spectrum, so the sawtooth's harmonics, falling
        6 dB an octave up to 20 kHz, are what give the display's spectrum its shape.
    */
    class SignalPlayer
    {
    public:
        explicit SignalPlayer (TarvenceAudioProcessor& p)
            : processor (p)
        {
        }

        // Feeds the processor in chunks of at most blockSize. For example, 800 samples go as 512
        // and then 288. Position carries across calls, so each call continues the signal where the
        // last one stopped.
        void play (int numSamples)
        {
            while (numSamples > 0)
            {
                const auto n = juce::jmin (numSamples, blockSize);
                block.setSize (2, n, false, false, true);

                for (int i = 0; i < n; ++i, ++position)
                {
                    // The click train repeats, indexed by the absolute position modulo its length.
                    const auto click = clicks.getSample (0, (int) (position % clicks.getNumSamples()));
                    const auto x = click + (float) sawtooth ((double) position);

                    // The same sample goes to both channels, so the input is mono on a stereo bus.
                    for (int ch = 0; ch < block.getNumChannels(); ++ch)
                        block.setSample (ch, i, x);
                }

                processor.processBlock (block, midi);
                numSamples -= n;
            }
        }

    private:
        // The partial Fourier sum of sin(kφ)/k, which approaches (π − φ)/2 over each period.
        // Scaled by 0.15, it stays around ±0.24, apart from ripple at the jumps.
        static double sawtooth (double sample)
        {
            constexpr double pitch = 110.0;
            // (int) (20000 / 110) = 181, so the highest harmonic is 181 · 110 = 19910 Hz, just
            // under 20 kHz.
            constexpr int harmonics = (int) (20000.0 / pitch);

            // The k-th harmonic as the k-th power of one rotation, which costs no sine per harmonic.
            const auto phase = juce::MathConstants<double>::twoPi * pitch * sample / sampleRate;
            const std::complex<double> step (std::cos (phase), std::sin (phase));
            std::complex<double> rotation = step;
            double sum = 0.0;

            for (int k = 1; k <= harmonics; ++k, rotation *= step)
                sum += rotation.imag() / (double) k;

            return 0.15 * sum;
        }

    private:
        TarvenceAudioProcessor& processor;
        const juce::AudioBuffer<float> clicks = render::makeClickTrain();
        juce::AudioBuffer<float> block{ 2, blockSize };
        juce::MidiBuffer midi;
        // Absolute sample count since the player was made; it drives both the click index and the
        // sawtooth's phase.
        juce::int64 position = 0;
    };

    // Lists only parameters that carry an ID, for the unknown-parameter message.
    juce::String knownIds (juce::AudioProcessor& processor)
    {
        juce::StringArray ids;

        for (auto* p : processor.getParameters())
            if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (p))
                ids.add (withId->getParameterID());

        return ids.joinIntoString (", ");
    }
} // namespace

//==============================================================================
int runPluginSnapshot (const juce::StringArray& args)
{
    PluginOptions options;

    if (const auto parsed = parsePluginArguments (args, options); parsed.failed())
    {
        std::cerr << "card_snapshot: " << parsed.getErrorMessage() << "\n";
        return 2;
    }

    // createDirectory also succeeds when the directory already exists; this is checked before any
    // GUI or processor work is done.
    if (options.series != juce::File() && ! options.series.createDirectory())
    {
        std::cerr << "could not create " << options.series.getFullPathName() << "\n";
        return 1;
    }

    juce::ScopedJuceInitialiser_GUI gui;

    TarvenceAudioProcessor processor;
    // Prepared before parameters are set and audio is played, so processBlock runs at 48 kHz with
    // blocks of 512.
    processor.prepareToPlay (sampleRate, blockSize);

    // Settings are applied before the editor exists, so the card opens showing them. The first
    // unknown id stops the run with exit code 2.
    for (const auto& [id, normalised] : options.settings)
    {
        auto* param = cardui::parameterWithId (processor, id);

        if (param == nullptr)
        {
            std::cerr << "card_snapshot: unknown parameter '" << id << "' (known: " << knownIds (processor) << ")\n";
            return 2;
        }

        param->setValueNotifyingHost (normalised);
    }

    // The display reads its starting clock once, when it is created.
    if (options.tick.isNotEmpty())
        setenv ("SNAP_TICK", options.tick.toRawUTF8(), 1);

    SignalPlayer signal (processor);
    const auto playing = options.audioSeconds > 0.0;
    // For example, --audio 0.5 gives 24000 samples: 46 full blocks and one of 448. With 0 nothing
    // is played.
    signal.play (juce::roundToInt (options.audioSeconds * sampleRate));

    // Created after the pre-roll, so the display starts out with the processor's state after that
    // audio.
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());

    // The attachments deliver their first values through the message loop.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);

    for (int frame = 0; frame < options.frames; ++frame)
    {
        // Frame 0 shows the state after the pre-roll; each later frame first plays 800 more
        // samples (48000 / 60), but only if --audio asked for any signal.
        if (frame > 0 && playing)
            signal.play (juce::roundToInt (sampleRate / 60.0));

        // Every paint of the display is one frame of its animation.
        const auto image = editor->createComponentSnapshot (editor->getLocalBounds(), true, (float) options.scale);
        const auto isLast = frame == options.frames - 1;
        // With --series every frame gets its own file, for example frame-007.png, and --out is
        // ignored. Otherwise only the last frame is written, to --out.
        const auto file = options.series != juce::File()
                              ? options.series.getChildFile (juce::String::formatted ("frame-%03d.png", frame))
                              : options.out;

        if (options.series != juce::File() || isLast)
        {
            if (! writePng (image, file))
                return 1;

            std::cout << file.getFullPathName() << " (" << image.getWidth() << " x " << image.getHeight() << ")\n";
        }
    }

    // Exit codes: 0 on success, 1 when a file or directory could not be written, 2 for bad
    // arguments or an unknown parameter id.
    return 0;
}
