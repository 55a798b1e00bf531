// mossgrive-render, run as a child process the way a user runs it.

#include "engine/PluginProcessor.h"
#include "host/ChildRun.h"
#include "host/HostedBundle.h"
#include "host/TestAudio.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
    const juce::String tool { MOSSGRIVE_RENDER_TOOL };

    // Each test gets an empty scratch folder, made at the unique path a temporary file picks.
    struct RenderTool : ::testing::Test
    {
        juce::TemporaryFile scratchName;
        juce::File scratch;

        void SetUp() override
        {
            scratch = scratchName.getFile();
            ASSERT_TRUE (scratch.createDirectory());
        }

        // Removes the folder with everything the tool or the test put in it.
        void TearDown() override { scratch.deleteRecursively(); }

        // Builds tool + args, and unless withPlugin is false appends --plugin with the built
        // bundle, so the run names its bundle explicitly. The 60 s limit ends a hung render with
        // exit 124.
        static hosttest::ChildResult run (juce::StringArray args, bool withPlugin = true)
        {
            if (withPlugin)
                args.addArray ({ "--plugin", hosttest::builtBundle().getFullPathName() });

            args.insert (0, tool);
            return hosttest::runBounded (args, 60);
        }

        juce::StringArray listScratch() const
        {
            juce::StringArray names;

            // The recursive listing gives paths relative to scratch, e.g. "in.wav", and a
            // case-sensitive sort, so two listings compare element by element.
            for (const auto& f : scratch.findChildFiles (juce::File::findFilesAndDirectories, true, "*"))
                names.add (f.getRelativePathFrom (scratch));

            names.sort (false);
            return names;
        }
    };

    /** The processor's own output for the same input, settings (real values) and blocks. */
    juce::AudioBuffer<float> processDirectly (const juce::AudioBuffer<float>& input, double rate, int blockSize,
                                              const std::map<juce::String, float>& realValues, int tail)
    {
        // A fresh processor in this process is the reference the rendered file must match.
        TarvenceAudioProcessor p;

        // A mono input needs a mono-in, mono-out layout set before prepareToPlay; any other
        // channel count leaves the default layout.
        if (input.getNumChannels() == 1)
        {
            juce::AudioProcessor::BusesLayout mono;
            mono.inputBuses.add (juce::AudioChannelSet::mono());
            mono.outputBuses.add (juce::AudioChannelSet::mono());
            EXPECT_TRUE (p.setBusesLayout (mono));
        }

        // Values are real (feedback -40, range index 2) and are mapped to 0..1 by each parameter's
        // own range. Each id must exist in the processor's tree.
        for (const auto& [id, value] : realValues)
        {
            auto* param = p.apvts.getParameter (id);
            param->setValueNotifyingHost (param->convertTo0to1 (value));
        }

        p.prepareToPlay (rate, blockSize);

        // Input plus tail samples of silence, so the decay after the input is part of the
        // comparison; 0.1 s at 44100 Hz adds 4410 samples.
        juce::AudioBuffer<float> audio (input.getNumChannels(), input.getNumSamples() + tail);
        audio.clear();

        for (int ch = 0; ch < input.getNumChannels(); ++ch)
            audio.copyFrom (ch, 0, input, ch, 0, input.getNumSamples());

        // The same block size the tool was given, since block boundaries can change the output.
        hosttest::processInBlocks (p, audio, blockSize);
        return audio;
    }

    // True only for a WAV whose reader reports 32-bit floating-point data; a missing or unreadable
    // file gives false.
    bool isFloat32Wav (const juce::File& file)
    {
        auto stream = file.createInputStream();

        if (stream == nullptr)
            return false;

        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (stream.release(), true));
        return reader != nullptr && reader->usesFloatingPointData && reader->bitsPerSample == 32;
    }
}

// Two cases, stereo at 44.1 kHz with 300-sample blocks and a 0.1 s tail and mono at 48 kHz with
// 64-sample blocks and no tail. Each rendered file must equal processDirectly bit for bit.
TEST_F (RenderTool, RendersAFileExactlyLikeTheProcessor)
{
    struct Case
    {
        int channels;
        double rate;
        int block;
        juce::StringArray sets;               // as typed on the command line
        std::map<juce::String, float> real;   // the same settings as real values
        double tailSeconds;
    };

    // range=128 is the choice text and maps to index 2 of 32, 64, 128, 256, which is why the real
    // value is 2.
    const Case cases[] = {
        { 2, 44100.0, 300,
          { "amount=0.8", "range=128", "feedback=-40", "width=2", "mix=70" },
          { { "amount", 0.8f }, { "range", 2.0f }, { "feedback", -40.0f }, { "width", 2.0f }, { "mix", 70.0f } },
          0.1 },
        { 1, 48000.0, 64,
          { "range=3", "pinch=0.5", "frequency=0.7", "spread=100" },
          { { "range", 3.0f }, { "pinch", 0.5f }, { "frequency", 0.7f }, { "spread", 100.0f } },
          0.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.channels);
        // Both names repeat in every case, which is why both files are deleted at the end of the
        // loop.
        const auto in = scratch.getChildFile ("in.wav"), out = scratch.getChildFile ("out.wav");
        const auto input = hosttest::makeTestSignal (c.channels, 9000);
        ASSERT_TRUE (hosttest::writeFloatWav (in, input, c.rate));

        // --tail is joined with '=' here, while the bad-request test passes it as a separate
        // value, so both forms are exercised.
        juce::StringArray args { "--input", in.getFullPathName(), "--output", out.getFullPathName(),
                                 "--block", juce::String (c.block), "--tail=" + juce::String (c.tailSeconds) };
        for (const auto& s : c.sets)
            args.addArray ({ "--set", s });

        const auto r = run (args);
        ASSERT_EQ (r.exitCode, 0) << r.output();
        // A successful render writes nothing to stderr.
        EXPECT_TRUE (r.err.isEmpty()) << r.err;

        double rate = 0.0;
        const auto rendered = hosttest::readWav (out, &rate);
        EXPECT_TRUE (isFloat32Wav (out));
        EXPECT_EQ (rate, c.rate);

        // Rounded up: 0.1 × 44100 = 4410 samples, and 0 s adds none.
        const auto tail = (int) std::ceil (c.tailSeconds * c.rate);
        const auto expected = processDirectly (input, c.rate, c.block, c.real, tail);
        ASSERT_EQ (rendered.getNumChannels(), c.channels);
        ASSERT_EQ (rendered.getNumSamples(), input.getNumSamples() + tail);
        // The count compares raw bits, so even a last-bit rounding change or a -0.0 against 0.0
        // fails.
        EXPECT_EQ (hosttest::countDifferentSamples (rendered, expected), 0);

        // The recursive listing must hold only the two files, so no temporary or partial file is
        // left beside the output.
        EXPECT_EQ (listScratch(), juce::StringArray ({ "in.wav", "out.wav" })); // nothing left behind
        in.deleteFile();
        out.deleteFile();
    }
}

// Without --input the tool renders its own click train, and without --plugin it looks under
// $HOME/.vst3. A private HOME makes that lookup land on a copy of the built bundle.
TEST_F (RenderTool, WithoutInputRendersTheClickTrainThroughTheDefaultBundle)
{
    // A home of its own whose ~/.vst3 holds the bundle, to exercise the default path.
    const auto home = scratch.getChildFile ("home");
    ASSERT_TRUE (home.getChildFile (".vst3").createDirectory());
    // The copy takes the name the tool looks for, the same path the missing-bundle message must
    // name below.
    ASSERT_TRUE (hosttest::builtBundle().copyDirectoryTo (home.getChildFile (".vst3/MOSSGRIVE ex.vst3")));
    const auto out = scratch.getChildFile ("clicks.wav");

    // Amount 0 passes the signal through untouched, so the file shows the signal itself.
    const auto r = hosttest::runBounded ({ "env", "HOME=" + home.getFullPathName(), tool,
                                           "--output", out.getFullPathName(), "--set", "amount=0" }, 60);
    ASSERT_EQ (r.exitCode, 0) << r.output();

    double rate = 0.0;
    const auto audio = hosttest::readWav (out, &rate);
    EXPECT_EQ (rate, 48000.0);
    ASSERT_EQ (audio.getNumChannels(), 2);
    // 96000 samples at 48 kHz is a 2 s render.
    ASSERT_EQ (audio.getNumSamples(), 96000);

    int clicks = 0, stray = 0;

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < audio.getNumSamples(); ++i)
        {
            // A click every 12000 samples (0.25 s at 48 kHz), +0.5 on even clicks and -0.5 on odd
            // ones, zero elsewhere; sample 12000 is click 1, so -0.5.
            const auto expected = i % 12000 != 0 ? 0.0f : ((i / 12000) % 2 == 0 ? 0.5f : -0.5f);
            const auto sample = audio.getSample (ch, i);
            clicks += (expected != 0.0f && sample == expected) ? 1 : 0;
            stray += (sample != expected) ? 1 : 0;
        }

    // Clicks at 0, 12000, …, 84000 are 8 per channel, 16 over two channels. stray counts any
    // sample, click or silence, that is not exactly as expected.
    EXPECT_EQ (clicks, 16);
    EXPECT_EQ (stray, 0);

    // And the same home without the bundle names the path it looked for.
    home.getChildFile (".vst3").deleteRecursively();
    const auto missing = hosttest::runBounded ({ "env", "HOME=" + home.getFullPathName(), tool,
                                                 "--output", out.getFullPathName() }, 60);
    // Without a bundle at the default path the run fails with exit 1, and stderr names the full
    // path it tried.
    EXPECT_EQ (missing.exitCode, 1);
    EXPECT_TRUE (missing.err.contains (home.getFullPathName() + "/.vst3/MOSSGRIVE ex.vst3")) << missing.err;
}

// Each bad request must exit with its code, print one stderr line starting with the tool's name
// and nothing on stdout, and leave out.wav and the folder as they were.
TEST_F (RenderTool, BadRequestsFailWithOneLineAndLeaveTheOutputAlone)
{
    const auto good = scratch.getChildFile ("good.wav");
    ASSERT_TRUE (hosttest::writeFloatWav (good, hosttest::makeTestSignal (2, 1000), 48000.0));

    const auto text = scratch.getChildFile ("text.wav");
    ASSERT_TRUE (text.replaceWithText ("this is not audio"));

    const auto surround = scratch.getChildFile ("three.wav");
    ASSERT_TRUE (hosttest::writeFloatWav (surround, hosttest::makeTestSignal (3, 1000), 48000.0));

    const auto emptyBundle = scratch.getChildFile ("Empty.vst3");
    ASSERT_TRUE (emptyBundle.createDirectory());

    const auto junkBundle = scratch.getChildFile ("Junk.vst3");
    ASSERT_TRUE (junkBundle.getChildFile ("Contents/x86_64-linux").createDirectory());
    ASSERT_TRUE (junkBundle.getChildFile ("Contents/x86_64-linux/Junk.so").replaceWithText ("not a library"));

    const auto out = scratch.getChildFile ("out.wav");
    const auto g = good.getFullPathName(), o = out.getFullPathName();

    struct Case
    {
        juce::StringArray args;
        int exitCode;
        const char* message;
        bool withPlugin = true;
    };

    // Exit 2 marks a malformed command line and exit 1 a request that parsed but cannot be served.
    // range=512 is no listed choice and range=4 is past index 3. The cases with withPlugin false
    // pass their own --plugin.
    const Case cases[] = {
        { { "--input", scratch.getChildFile ("absent.wav").getFullPathName(), "-o", o }, 1, "no such file" },
        { { "--input", text.getFullPathName(), "-o", o }, 1, "not a WAV or AIFF file" },
        { { "--input", surround.getFullPathName(), "-o", o }, 1, "has 3 channels" },
        { { "--input", g, "-o", o, "--set", "volume=3" }, 1, "unknown parameter 'volume'" },
        { { "--input", g, "-o", o, "--set", "amount=1.5" }, 1, "out of range for amount" },
        { { "--input", g, "-o", o, "--set", "feedback=-101" }, 1, "out of range for feedback" },
        { { "--input", g, "-o", o, "--set", "width=-0.1" }, 1, "out of range for width" },
        { { "--input", g, "-o", o, "--set", "range=512" }, 1, "out of range for range" },
        { { "--input", g, "-o", o, "--set", "range=4" }, 1, "out of range for range" },
        { { "--input", g, "-o", o, "--set", "mix=lots" }, 1, "is not a number" },
        { { "--input", g, "-o", o, "--set", "mix=nan" }, 1, "is not a number" },
        { { "--input", g, "-o", o, "--set", "amount" }, 2, "--set needs ID=VALUE" },
        { { "--input", g, "-o", scratch.getChildFile ("no/such/folder.wav").getFullPathName() }, 1, "folder does not exist" },
        { { "--input", g, "-o", scratch.getFullPathName() }, 1, "it is a folder" },
        { { "--input", g, "-o", o, "--plugin", scratch.getChildFile ("Absent.vst3").getFullPathName() }, 1, "no such file", false },
        { { "--input", g, "-o", o, "--plugin", emptyBundle.getFullPathName() }, 1, "cannot load plug-in", false },
        { { "--input", g, "-o", o, "--plugin", junkBundle.getFullPathName() }, 1, "cannot load plug-in", false },
        { { "--input", g, "-o", o, "--plugin", g }, 1, "not a .vst3 bundle", false },
        { { "--input", g, "-o", o, "--block", "0" }, 2, "--block must be" },
        { { "--input", g, "-o", o, "--tail", "-1" }, 2, "--tail must be" },
        { { "--input", g, "-o", o, "--loud" }, 2, "unknown option '--loud'" },
        { { "--input", g }, 2, "no output file" },
    };

    // Only out.wav, pre-filled, besides the fixtures: a failed run must leave no temporary file.
    auto expectedListing = listScratch();
    // The fixtures were listed before out.wav existed, so its name is added and the list sorted
    // again the way listScratch sorts.
    expectedListing.add ("out.wav");
    expectedListing.sort (false);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.args.joinIntoString (" "));
        // Refilled each case, so a run that truncated or overwrote it in an earlier case cannot
        // hide here.
        ASSERT_TRUE (out.replaceWithText ("previous render"));

        const auto r = run (c.args, c.withPlugin);
        EXPECT_EQ (r.exitCode, c.exitCode) << r.output();
        EXPECT_TRUE (r.err.startsWith ("mossgrive-render: ")) << r.err;
        EXPECT_TRUE (r.err.contains (c.message)) << r.err;
        // trimEnd drops the final newline, so a single line ending in '\n' passes and any inner
        // newline fails.
        EXPECT_EQ (r.err.trimEnd().indexOfChar ('\n'), -1) << "more than one line: " << r.err;
        EXPECT_TRUE (r.out.isEmpty()) << r.out;

        EXPECT_EQ (out.loadFileAsString(), "previous render");
        // The listing also catches a temporary file left anywhere in scratch.
        EXPECT_EQ (listScratch(), expectedListing);
    }
}

// --help needs no bundle and must exit 0 with each option, the four range choices, the index range
// and the feedback range in its text.
TEST_F (RenderTool, HelpDocumentsTheParametersAndTheRangeChoices)
{
    const auto r = run ({ "--help" }, false);
    EXPECT_EQ (r.exitCode, 0);

    for (const auto* expected : { "--set ID=VALUE", "--block N", "--tail SECONDS", "--input FILE", "--output FILE",
                                  "--plugin BUNDLE", "32, 64, 128 or 256", "index 0..3", "feedback -100..100" })
        EXPECT_TRUE (r.out.contains (expected)) << expected;
}
