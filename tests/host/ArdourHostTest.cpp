// Ardour 7, driven headless through its own scanner and Lua session tool, as a
// third-party VST3 host: it must find the plug-in with the right identity, run it
// in a session bit-exactly like the processor itself, and bring it back from a
// saved session unchanged.

#include "engine/PluginProcessor.h"
#include "host/ChildRun.h"
#include "host/HostedBundle.h"
#include "host/TestAudio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

using namespace std::string_literals;

namespace
{
    const juce::File scripts { juce::String (MOSSGRIVE_SOURCE_DIR) + "/scripts/ardour" };
    const juce::File scanner { "/usr/lib/ardour7/ardour-vst3-scanner" };

    constexpr double rate = 48000.0;
    constexpr int period = 256;           // Ardour's processing period, set on the dummy backend
    constexpr int renderLength = 48000;   // samples rendered from the start of the session
    constexpr int leadIn = 12000;         // silent samples at the start of the track

    // Parameter index (the plug-in's order) -> normalised value, as Ardour sets them.
    // amount 0.8, range "128", feedback -40, width 2 octaves.
    const std::map<int, float> settings { { 0, 0.8f }, { 3, 2.0f / 3.0f }, { 4, 0.3f }, { 7, 0.2f } };

    bool ardourInstalled()
    {
        return scanner.existsAsFile() && hosttest::findOnPath ("ardour7-lua").isNotEmpty();
    }

    /** "param <index> <value>" lines printed by the render script. */
    std::map<int, float> parseParams (const juce::String& output)
    {
        std::map<int, float> values;

        for (const auto& line : juce::StringArray::fromLines (output))
            if (line.startsWith ("param "))
            {
                const auto parts = juce::StringArray::fromTokens (line, " ", {});
                values[parts[1].getIntValue()] = (float) parts[2].getDoubleValue();
            }

        return values;
    }

    const juce::XmlElement* findRecursively (const juce::XmlElement& e, const juce::String& tag)
    {
        if (e.hasTagName (tag))
            return &e;

        for (auto* child : e.getChildIterator())
            if (auto* found = findRecursively (*child, tag))
                return found;

        return nullptr;
    }

    /** The decoded VST3 chunk that Ardour saved for the plug-in in a session file. */
    juce::MemoryBlock savedChunk (const juce::File& sessionFile, juce::StringArray& portIds)
    {
        juce::MemoryOutputStream chunk;

        if (const auto xml = juce::XmlDocument::parse (sessionFile))
            if (auto* vst3 = findRecursively (*xml, "vst3"))
            {
                for (auto* port : vst3->getChildWithTagNameIterator ("Port"))
                    portIds.add (port->getStringAttribute ("id"));

                if (auto* e = vst3->getChildByName ("chunk"))
                    juce::Base64::convertFromBase64 (chunk, e->getAllSubText().trim());
            }

        return chunk.getMemoryBlock();
    }

    bool containsBytes (const juce::MemoryBlock& block, const std::string& bytes)
    {
        const auto* begin = static_cast<const char*> (block.getData());
        const auto* end = begin + block.getSize();
        return std::search (begin, end, bytes.begin(), bytes.end()) != end;
    }

    /** What Ardour should render: the processor, prepared at Ardour's period, running silent
        periods with its defaults, then the settings, then the track's audio from its start,
        period by period. (The session script waits after setting the parameters, so they
        reach the plug-in while the transport is stopped and the track silent.)
    */
    juce::AudioBuffer<float> expectedRender (const juce::AudioBuffer<float>& input)
    {
        TarvenceAudioProcessor p;
        p.prepareToPlay (rate, period);

        juce::AudioBuffer<float> silence (2, period * 8);
        silence.clear();
        hosttest::processInBlocks (p, silence, period);

        for (const auto& [index, value] : settings)
            p.getParameters()[index]->setValueNotifyingHost (value);

        silence.clear();
        hosttest::processInBlocks (p, silence, period);

        auto audio = input;
        hosttest::processInBlocks (p, audio, period);
        return audio;
    }

    //==============================================================================
    struct ArdourHost : ::testing::Test
    {
        static inline juce::File home;
        static inline hosttest::ChildResult scan;

        static void SetUpTestSuite()
        {
            if (! ardourInstalled())
                return;

            // Ardour's whole per-user state lives in this home, so runs cannot see each other.
            const auto unique = juce::String::toHexString (juce::Random().nextInt64());
            home = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("mossgrive-ardour-" + unique);
            home.createDirectory();
            scan = hosttest::runBounded ({ scripts.getChildFile ("scan.sh").getFullPathName(),
                                           hosttest::builtBundle().getFullPathName(), home.getFullPathName() });
        }

        static void TearDownTestSuite()
        {
            if (home.isDirectory() && ! ::testing::UnitTest::GetInstance()->Failed())
                home.deleteRecursively();
        }

        void SetUp() override
        {
            ASSERT_TRUE (ardourInstalled()) << "Ardour 7 is not installed (apt-get install ardour): "
                                            << scanner.getFullPathName() << " or ardour7-lua is missing";
        }

        static hosttest::ChildResult lua (const juce::String& script, const juce::StringArray& args)
        {
            juce::StringArray command { scripts.getChildFile ("lua.sh").getFullPathName(), home.getFullPathName(),
                                        scripts.getChildFile (script).getFullPathName() };
            command.addArray (args);
            return hosttest::runBounded (command, 150);
        }
    };
}

TEST_F (ArdourHost, ScannerReportsTheIdentityAndWritesItsCache)
{
    ASSERT_TRUE (scan.started);
    EXPECT_EQ (scan.exitCode, 0) << scan.output();

    // Exit code 0 alone proves nothing: a module that fails to load exits 0 too.
    EXPECT_TRUE (scan.output().contains ("Saved VST3 plugin cache")) << scan.output();

    const auto info = scan.output().fromFirstOccurrenceOf ("<VST3Info ", false, false).upToFirstOccurrenceOf (">", false, false);
    ASSERT_TRUE (info.isNotEmpty()) << scan.output();

    for (const auto* expected : { "uid=\"ABCDEF019182FAEB5156544E4D727671\"", "name=\"MOSSGRIVE ex\"",
                                  "vendor=\"Velmstrand\"", "category=\"Fx\"", "version=\"1.0.0\"",
                                  "n_inputs=\"2\"", "n_outputs=\"2\"", "n_midi_inputs=\"0\"" })
        EXPECT_TRUE (info.contains (expected)) << expected << " missing from " << info;

    const auto caches = home.getChildFile (".cache/ardour7/vst").findChildFiles (juce::File::findFiles, false, "*.v3i");
    ASSERT_EQ (caches.size(), 1);
    EXPECT_TRUE (caches[0].loadFileAsString().contains ("ABCDEF019182FAEB5156544E4D727671"));
}

TEST_F (ArdourHost, SessionRendersLikeTheProcessorAndReloadsUnchanged)
{
    ASSERT_TRUE (scan.output().contains ("Saved VST3 plugin cache")) << scan.output();
    SCOPED_TRACE ("Ardour's files are kept in " + home.getFullPathName());

    const auto sessionDir = home.getChildFile ("session");
    const auto renders = home.getChildFile ("renders");
    renders.createDirectory();
    const auto sessionArgs = juce::StringArray { sessionDir.getFullPathName(), "mossgrive" };

    // 1. A session with a recorded stereo region, whose take files then get known audio.
    {
        auto args = sessionArgs;
        args.addArray ({ juce::String (renderLength), juce::String (period) });
        const auto r = lua ("record.lua", args);
        ASSERT_EQ (r.exitCode, 0) << r.output();
        ASSERT_TRUE (r.out.contains ("period " + juce::String (period))) << r.output();
    }

    const auto takes = sessionDir.getChildFile ("interchange").findChildFiles (juce::File::findFiles, true, "*.wav");
    ASSERT_EQ (takes.size(), 2) << "expected one take file per channel";
    const auto left = takes[0].getFileName().contains ("%L") ? takes[0] : takes[1];
    const auto right = takes[0].getFileName().contains ("%L") ? takes[1] : takes[0];
    ASSERT_TRUE (left.getFileName().contains ("%L") && right.getFileName().contains ("%R"));
    const auto recorded = hosttest::readWav (left);
    ASSERT_GE (recorded.getNumSamples(), renderLength) << left.getFullPathName();

    // Ardour may ramp a track's output in over the first ~75 ms after the transport starts
    // (its declick), which scales what the plug-in gives out without touching its state. A
    // silent lead-in keeps that ramp off the comparison; the plug-in runs through it all the same.
    auto input = hosttest::makeTestSignal (2, recorded.getNumSamples());
    input.clear (0, leadIn);
    for (int ch = 0; ch < 2; ++ch)
    {
        juce::AudioBuffer<float> mono (1, input.getNumSamples());
        mono.copyFrom (0, 0, input, ch, 0, input.getNumSamples());
        ASSERT_TRUE (hosttest::writeFloatWav (ch == 0 ? left : right, mono, rate));
    }

    // 2. The plug-in inserted and set, a render, the session saved.
    juce::StringArray setting;
    for (const auto& [index, value] : settings)
        setting.add (juce::String (index) + "=" + juce::String (value, 9));

    auto renderArgs = [&] (const char* mode, const char* label)
    {
        juce::StringArray args { mode };
        args.addArray (sessionArgs);
        args.addArray ({ juce::String (renderLength), juce::String (period), renders.getFullPathName(), label });
        return args;
    };

    auto firstArgs = renderArgs ("first", "first");
    firstArgs.add (setting.joinIntoString (","));
    const auto first = lua ("render.lua", firstArgs);
    ASSERT_EQ (first.exitCode, 0) << first.output();
    ASSERT_TRUE (first.out.contains ("period " + juce::String (period))) << first.output();

    const auto rendered = hosttest::readWav (renders.getChildFile ("first.wav"));
    ASSERT_EQ (rendered.getNumChannels(), 2) << first.output();
    ASSERT_EQ (rendered.getNumSamples(), renderLength);

    juce::AudioBuffer<float> inputPart (2, renderLength);
    for (int ch = 0; ch < 2; ++ch)
        inputPart.copyFrom (ch, 0, input, ch, 0, renderLength);

    const auto expected = expectedRender (inputPart);
    EXPECT_EQ (hosttest::countDifferentSamples (rendered, expected), 0) << hosttest::describeDifference (rendered, expected);
    EXPECT_GT (hosttest::countDifferentSamples (rendered, inputPart), renderLength); // the plug-in ran

    // 3. Ardour kept the parameters under their VST3 numbers, and the plug-in's own state
    //    block with the framework's trailer, in the session.
    juce::StringArray portIds;
    const auto chunk = savedChunk (sessionDir.getChildFile ("mossgrive.ardour"), portIds);
    EXPECT_EQ (portIds.joinIntoString (" "), "733630552 2077459804 106671290 108280125 1955982213 "
                                             "1251799411 108124 113126854 1652125811");
    EXPECT_TRUE (containsBytes (chunk, "?> <Tarvence><PARAM id=\"amount\" value=\"0.8"s)) << chunk.getSize() << " bytes";
    EXPECT_TRUE (containsBytes (chunk, "<PARAM id=\"range\" value=\"2.0\"/>"s));
    EXPECT_TRUE (containsBytes (chunk, "<PARAM id=\"width\" value=\"2.0\"/>"s));
    EXPECT_TRUE (containsBytes (chunk, "</Tarvence>\0\0\0\0\0\0\0\0\0JUCEPrivateData"s));

    // 4. Reopened: the same parameters and the same sound.
    const auto again = lua ("render.lua", renderArgs ("again", "again"));
    ASSERT_EQ (again.exitCode, 0) << again.output();

    const auto before = parseParams (first.out), after = parseParams (again.out);
    ASSERT_EQ (before.size(), 9u) << first.output();
    EXPECT_EQ (after, before) << again.output();

    // What was set, and the defaults elsewhere (bypass last, off).
    const float defaults[] = { 0.5f, 0.33333334f, 0.0f, 0.0f, 0.5f, 0.0f, 1.0f, 0.0f, 0.0f };

    for (int index = 0; index < 9; ++index)
        EXPECT_FLOAT_EQ (after.at (index), settings.count (index) ? settings.at (index) : defaults[index])
            << "parameter " << index;

    const auto reRendered = hosttest::readWav (renders.getChildFile ("again.wav"));
    ASSERT_EQ (reRendered.getNumSamples(), renderLength) << again.output();
    EXPECT_EQ (hosttest::countDifferentSamples (reRendered, rendered), 0) << hosttest::describeDifference (reRendered, rendered);
}
