// The built bundle, loaded through JUCE's VST3 host: what any VST3 host sees of
// the plug-in's parameters, audio and state.

#include "engine/PluginProcessor.h"
#include "host/ChildRun.h"
#include "host/HostedBundle.h"
#include "host/TestAudio.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
    // For each hosted parameter: the processor's ID, the VST3 parameter number the host exposes,
    // and the default as a 0..1 value.
    struct ParamFacts
    {
        const char* id;
        juce::uint32 vst3Id;
        float defaultNormalised;
    };

    // The order is the order the host lists the parameters, checked index by index in the
    // description test; byps, the host's bypass parameter, is last.
    constexpr ParamFacts expectedParams[] = {
        { "amount", 0x2BBA5058u, 0.5f },
        { "frequency", 0x7BD3855Cu, 0.33333334f },
        { "pinch", 0x065BACBAu, 0.0f },
        { "range", 0x0674393Du, 0.0f },
        { "feedback", 0x7495EB85u, 0.5f },
        { "spread", 0x4A9CF173u, 0.0f },
        { "mix", 0x0001A65Cu, 1.0f },
        { "width", 0x06BE2DC6u, 0.0f },
        { "byps", 0x62797073u, 0.0f },
    };

    constexpr double rate = 48000.0;

    struct Vst3Hosting : ::testing::Test
    {
        // Loads a fresh instance of the built bundle at 48 kHz. On failure the host's error is
        // reported and null is returned, so callers check with ASSERT_NE.
        std::unique_ptr<juce::AudioPluginInstance> load (int blockSize = 512)
        {
            juce::String error;
            auto instance = hosttest::loadBundle (hosttest::builtBundle(), rate, blockSize, error);
            EXPECT_NE (instance, nullptr) << error;
            return instance;
        }

        // Finds a hosted parameter by the processor's ID through its VST3 number. Throwing rather
        // than returning null lets the test framework report a missing parameter as a failure.
        static juce::AudioProcessorParameter& hosted (juce::AudioPluginInstance& p, const char* id)
        {
            for (auto& f : expectedParams)
                if (std::strcmp (f.id, id) == 0)
                    if (auto* param = hosttest::findHostedParameter (p, f.vst3Id))
                        return *param;

            throw std::runtime_error (std::string ("hosted parameter missing: ") + id);
        }

        // Puts the same 0..1 value on the hosted parameter and on the local processor, so their
        // states can be compared byte for byte.
        static void setBoth (juce::AudioPluginInstance& hostedInstance, TarvenceAudioProcessor& local,
                             const char* id, float normalised)
        {
            hosted (hostedInstance, id).setValue (normalised);
            local.apvts.getParameter (id)->setValueNotifyingHost (normalised);
        }

        /** The component state inside JUCE's hosted-VST3 state (an XML wrapper around base64). */
        static juce::MemoryBlock componentState (juce::AudioPluginInstance& instance)
        {
            // JUCE's hosted state is XML in binary form; the IComponent element's text is base64
            // and decodes to the plug-in's component state. A missing XML or element leaves the
            // block empty.
            juce::MemoryBlock hostState;
            instance.getStateInformation (hostState);
            const auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());

            juce::MemoryBlock component;

            if (xml != nullptr)
                if (auto* e = xml->getChildByName ("IComponent"))
                    component.fromBase64Encoding (e->getAllSubText());

            return component;
        }
    };
}

// Checks the description, zero latency, a 2 s tail, and the nine parameters in order with their
// VST3 numbers and defaults, the last being bypass.
TEST_F (Vst3Hosting, DescribesItselfAndListsNineParametersWithTheirNumbersAndDefaults)
{
    auto p = load();
    ASSERT_NE (p, nullptr);
    EXPECT_EQ (p->getName(), "MOSSGRIVE ex");

    const auto d = p->getPluginDescription();
    EXPECT_EQ (d.pluginFormatName, "VST3");
    EXPECT_EQ (d.manufacturerName, "Velmstrand");
    EXPECT_EQ (d.version, "1.0.0");
    EXPECT_EQ (d.category, "Fx");
    EXPECT_FALSE (d.isInstrument);
    EXPECT_EQ (d.numInputChannels, 2);
    EXPECT_EQ (d.numOutputChannels, 2);
    EXPECT_EQ (p->getLatencySamples(), 0);

    p->prepareToPlay (rate, 512);
    EXPECT_DOUBLE_EQ (p->getTailLengthSeconds(), 2.0); // reported to the host in samples at this rate
    p->releaseResources();

    const auto& params = p->getParameters();
    ASSERT_EQ (params.size(), 9);

    for (int i = 0; i < params.size(); ++i)
    {
        SCOPED_TRACE (expectedParams[i].id);
        auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (params[i]);
        ASSERT_NE (hosted, nullptr);
        EXPECT_EQ (hosted->getParameterID(), juce::String (expectedParams[i].vst3Id));
        // Compared exactly: the defaults are float values as listed, e.g. 0.33333334 for
        // frequency.
        EXPECT_EQ (hosted->getDefaultValue(), expectedParams[i].defaultNormalised);
        EXPECT_EQ (hosted->getValue(), expectedParams[i].defaultNormalised);
    }

    EXPECT_EQ (params[8]->getName (100), "Bypass");
    EXPECT_EQ (p->getBypassParameter(), params[8]);
    // range has four choices, so the host reports four steps.
    EXPECT_EQ (params[3]->getNumSteps(), 4);
}

TEST_F (Vst3Hosting, AcceptsMonoAndStereoPairsOnly)
{
    auto p = load();
    ASSERT_NE (p, nullptr);

    using CS = juce::AudioChannelSet;
    // Only matching pairs are accepted; mono to stereo and stereo to mono are refused.
    const struct { CS in, out; bool accepted; } cases[] = {
        { CS::stereo(), CS::stereo(), true },
        { CS::mono(), CS::mono(), true },
        { CS::mono(), CS::stereo(), false },
        { CS::stereo(), CS::mono(), false },
    };

    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.in);
        layout.outputBuses.add (c.out);
        EXPECT_EQ (p->checkBusesLayoutSupported (layout), c.accepted)
            << c.in.getDescription() << " -> " << c.out.getDescription();
    }
}

// For each block size the same input and the same changes at the same block indices go through the
// hosted plug-in and through a local processor, and the outputs must match bit for bit.
TEST_F (Vst3Hosting, HostedAudioEqualsTheProcessorBitForBit)
{
    // A block size that is not a multiple of the engine's 64-sample control step, and
    // parameter changes landing on several blocks, so the per-block knob ramps count.
    for (const int blockSize : { 480, 64, 1000 })
    {
        SCOPED_TRACE (blockSize);
        auto hostedInstance = load (blockSize);
        ASSERT_NE (hostedInstance, nullptr);
        TarvenceAudioProcessor local;

        // Both prepared at the same rate and block size, so their smoothing and ramps start alike.
        hostedInstance->prepareToPlay (rate, blockSize);
        local.prepareToPlay (rate, blockSize);

        const auto input = hosttest::makeTestSignal (2, 24000);
        auto viaHost = input;
        auto direct = input;

        // The schedule both paths share; set is the side-specific setter. With 480-sample blocks
        // block 2 starts at sample 960, with 64-sample blocks at sample 128, and with 1000-sample
        // blocks the 24 blocks still reach block 13.
        const auto changesBefore = [&] (int block, auto&& set)
        {
            if (block == 2) { set ("amount", 0.8f); set ("range", 2.0f / 3.0f); set ("width", 0.2f); }
            if (block == 5) { set ("feedback", 0.3f); set ("spread", 0.4f); set ("pinch", 0.6f); }
            if (block == 9) { set ("mix", 0.7f); set ("width", 0.0f); set ("range", 1.0f); }
            if (block == 13) { set ("amount", 0.1f); set ("frequency", 0.75f); }
        };

        hosttest::processInBlocks (*hostedInstance, viaHost, blockSize, [&] (int block)
        {
            changesBefore (block, [&] (const char* id, float v) { hosted (*hostedInstance, id).setValue (v); });
        });

        hosttest::processInBlocks (local, direct, blockSize, [&] (int block)
        {
            changesBefore (block, [&] (const char* id, float v) { local.apvts.getParameter (id)->setValueNotifyingHost (v); });
        });

        EXPECT_EQ (hosttest::countDifferentSamples (viaHost, direct), 0);
        // More differing samples than one channel's 24000 means the effect changed the audio, so
        // two pass-through outputs could not make the first check pass.
        EXPECT_GT (hosttest::countDifferentSamples (viaHost, input), input.getNumSamples()); // it did something

        hostedInstance->releaseResources();
    }
}

// The component state must be the processor's own block, then a zero int64, the private tree with
// Bypass on, that tree's size as int64, and the 15-byte marker, in that order.
TEST_F (Vst3Hosting, StateIsTheProcessorBlockThenTheFrameworkTrailer)
{
    auto hostedInstance = load();
    ASSERT_NE (hostedInstance, nullptr);
    hostedInstance->prepareToPlay (rate, 512);
    TarvenceAudioProcessor local;

    setBoth (*hostedInstance, local, "amount", 0.25f);
    setBoth (*hostedInstance, local, "range", 1.0f);
    setBoth (*hostedInstance, local, "feedback", 0.125f);
    setBoth (*hostedInstance, local, "mix", 0.5f);
    // Bypass is set on the hosted side only; it lands in the trailer, not in the processor's
    // block.
    hosted (*hostedInstance, "byps").setValue (1.0f);

    // Let the changes reach the plug-in through a processing call, as in a real host.
    juce::AudioBuffer<float> silence (2, 512);
    silence.clear();
    juce::MidiBuffer midi;
    hostedInstance->processBlock (silence, midi);

    const auto state = componentState (*hostedInstance);
    juce::MemoryBlock own;
    local.getStateInformation (own);
    // The block holds 8 header bytes and a final zero, so more than 9 bytes means the text is not
    // empty.
    ASSERT_GT (own.getSize(), 9u);

    juce::MemoryOutputStream tree;
    juce::ValueTree privateData ("JUCEPrivateData");
    privateData.setProperty ("Bypass", true, nullptr);
    privateData.writeToStream (tree);

    juce::MemoryOutputStream expected;
    expected.write (own.getData(), own.getSize());
    expected.writeInt64 (0);
    expected.write (tree.getData(), tree.getDataSize());
    expected.writeInt64 ((juce::int64) tree.getDataSize());
    // The length 15 leaves out the string literal's terminating zero.
    expected.write ("JUCEPrivateData", 15);

    ASSERT_EQ (state.getSize(), expected.getDataSize());
    EXPECT_EQ (std::memcmp (state.getData(), expected.getData(), state.getSize()), 0);

    // The processor's block in it: magic, byte count, the tree as one line, one zero byte.
    const auto* bytes = static_cast<const unsigned char*> (state.getData());
    // Bytes 0..3 hold the magic and bytes 4..7 the text length, which leaves out the 8 header
    // bytes and the final zero; a 400-byte block would carry 391 bytes of text.
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes), 0x21324356u);
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), (juce::uint32) own.getSize() - 9);
    EXPECT_EQ (bytes[own.getSize() - 1], 0);
    const auto text = juce::String::fromUTF8 (reinterpret_cast<const char*> (bytes + 8), (int) own.getSize() - 9);
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <Tarvence>")) << text;
    // feedback 0.125 on -100..100 is -100 + 0.125 × 200 = -75, and range 1.0 is index 3, the last
    // choice.
    EXPECT_TRUE (text.contains ("<PARAM id=\"feedback\" value=\"-75.0\"/>")) << text;
    EXPECT_TRUE (text.contains ("<PARAM id=\"range\" value=\"3.0\"/>")) << text;
}

TEST_F (Vst3Hosting, StateRestoresParametersAndBypassInAFreshInstance)
{
    juce::MemoryBlock saved;
    {
        auto source = load();
        ASSERT_NE (source, nullptr);
        hosted (*source, "amount").setValue (0.9f);
        hosted (*source, "frequency").setValue (0.6f);
        // 1/3 is range index 1 of 0..3.
        hosted (*source, "range").setValue (1.0f / 3.0f);
        hosted (*source, "width").setValue (0.35f);
        hosted (*source, "byps").setValue (1.0f);
        source->getStateInformation (saved);
    }

    auto restored = load();
    ASSERT_NE (restored, nullptr);
    restored->setStateInformation (saved.getData(), (int) saved.getSize());

    EXPECT_FLOAT_EQ (hosted (*restored, "amount").getValue(), 0.9f);
    EXPECT_FLOAT_EQ (hosted (*restored, "frequency").getValue(), 0.6f);
    EXPECT_FLOAT_EQ (hosted (*restored, "range").getValue(), 1.0f / 3.0f);
    EXPECT_FLOAT_EQ (hosted (*restored, "width").getValue(), 0.35f);
    // mix was never set, so it reads its default 1.0.
    EXPECT_FLOAT_EQ (hosted (*restored, "mix").getValue(), 1.0f);
    EXPECT_EQ (hosted (*restored, "byps").getValue(), 1.0f);

    // And saving again gives the same bytes back.
    juce::MemoryBlock again;
    restored->getStateInformation (again);
    // Saving the restored instance must give back the same bytes, bypass trailer included.
    EXPECT_EQ (again, saved);
}

// A component state holding only the processor's block, with no trailer, must still restore the
// processor's parameters and leave bypass off.
TEST_F (Vst3Hosting, AStateWithoutTheTrailerStillRestoresTheProcessorPart)
{
    TarvenceAudioProcessor local;
    local.apvts.getParameter ("amount")->setValueNotifyingHost (0.125f);
    local.apvts.getParameter ("spread")->setValueNotifyingHost (0.75f);
    juce::MemoryBlock own;
    local.getStateInformation (own);

    auto p = load();
    ASSERT_NE (p, nullptr);

    // Wrap the bare processor block the way JUCE's host stores a component state.
    juce::XmlElement head ("VST3PluginState");
    // IComponent is where the host reads the component state from, the same element componentState
    // decodes.
    head.createNewChildElement ("IComponent")->addTextElement (own.toBase64Encoding());
    juce::MemoryBlock hostState;
    juce::AudioProcessor::copyXmlToBinary (head, hostState);
    p->setStateInformation (hostState.getData(), (int) hostState.getSize());

    EXPECT_FLOAT_EQ (hosted (*p, "amount").getValue(), 0.125f);
    EXPECT_FLOAT_EQ (hosted (*p, "spread").getValue(), 0.75f);
    EXPECT_EQ (hosted (*p, "byps").getValue(), 0.0f);
}

TEST_F (Vst3Hosting, ATrailerCountThatCannotFitIsNotTrusted)
{
    TarvenceAudioProcessor local;
    local.apvts.getParameter ("amount")->setValueNotifyingHost (0.25f);
    local.apvts.getParameter ("width")->setValueNotifyingHost (0.5f);
    juce::MemoryBlock own;
    local.getStateInformation (own);

    // A damaged project: the processor's block, then a trailer whose byte count
    // points far outside the state. The host must survive and the processor's
    // own part, which carries its own length, still restores.
    const juce::uint64 counts[] = { 100000000ull, (juce::uint64) own.getSize() + 1, ~0ull };

    // The counts are one far too large, one just past the whole block, and the largest 64-bit
    // value, which is written as int64 -1.
    for (auto count : counts)
    {
        SCOPED_TRACE (count);
        juce::MemoryOutputStream damaged;
        damaged.write (own.getData(), own.getSize());
        damaged.writeInt64 (0);
        damaged.writeInt64 ((juce::int64) count);
        // Streamed without its terminating zero, like the 15-byte marker written in the layout
        // test.
        damaged << "JUCEPrivateData";

        auto p = load();
        ASSERT_NE (p, nullptr);

        juce::XmlElement head ("VST3PluginState");
        head.createNewChildElement ("IComponent")->addTextElement (damaged.getMemoryBlock().toBase64Encoding());
        juce::MemoryBlock hostState;
        juce::AudioProcessor::copyXmlToBinary (head, hostState);
        p->setStateInformation (hostState.getData(), (int) hostState.getSize());

        EXPECT_FLOAT_EQ (hosted (*p, "amount").getValue(), 0.25f);
        EXPECT_FLOAT_EQ (hosted (*p, "width").getValue(), 0.5f);
        // With the trailer rejected, bypass keeps its default off.
        EXPECT_EQ (hosted (*p, "byps").getValue(), 0.0f);
    }
}

TEST_F (Vst3Hosting, DamagedTrailerTreeIsIgnoredAndTheStateStillRestores)
{
    TarvenceAudioProcessor local;
    local.apvts.getParameter ("amount")->setValueNotifyingHost (0.25f);
    juce::MemoryBlock own;
    local.getStateInformation (own);

    // The framework's trailer tree, "JUCEPrivateData" with Bypass on, written by hand so
    // that its counts can be damaged: children, properties, a list value's length, and
    // nesting a reader would recurse into once per level.
    auto tree = [] (const std::vector<juce::uint8>& afterType)
    {
        // writeString writes the type name followed by a zero byte, the start of the tree, before
        // the bytes the case supplies.
        juce::MemoryOutputStream t;
        t.writeString ("JUCEPrivateData");
        t.write (afterType.data(), afterType.size());
        return t.getMemoryBlock();
    };

    // The bytes after the type for the intact tree; the damaged cases append to them or replace
    // them.
    const std::vector<juce::uint8> bypassOn { 1, 1, 'B', 'y', 'p', 'a', 's', 's', 0, 1, 1, 2 };
    auto with = [&] (std::vector<juce::uint8> tail)
    {
        auto v = bypassOn;
        v.insert (v.end(), tail.begin(), tail.end());
        return v;
    };

    // Each level: no properties, one child, the child's type "x"; the last one closes.
    std::vector<juce::uint8> deep;
    // 20000 levels of 5 bytes each, 100000 bytes, then the final 0, 0 closes the innermost level.
    for (int i = 0; i < 20000; ++i)
        deep.insert (deep.end(), { 0, 1, 1, 'x', 0 });
    deep.insert (deep.end(), { 0, 0 });

    struct Case { const char* what; juce::MemoryBlock trailerTree; bool bypassRestored; };
    // Only the intact tree restores bypass; each damaged one must be dropped whole while the
    // processor's block still restores amount.
    const Case cases[] {
        { "intact", tree (with ({ 0 })), true },
        { "two billion children", tree (with ({ 4, 0xff, 0xff, 0xff, 0x7f })), false },
        { "two billion properties", tree ({ 4, 0xff, 0xff, 0xff, 0x7f }), false },
        { "a list value of two billion items", tree ({ 1, 1, 'B', 0, 1, 6, 7, 4, 0xff, 0xff, 0xff, 0x7f }), false },
        { "nested twenty thousand deep", tree (with ({ 1, 1, 'c', 0 }) ), false },
        { "cut short", tree ({ 1, 1, 'B', 'y' }), false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);

        auto trailerTree = c.trailerTree;
        // Only the nested case gets the deep chain appended after its own bytes.
        if (juce::String (c.what).startsWith ("nested"))
            trailerTree.append (deep.data(), deep.size());

        juce::MemoryOutputStream state;
        state.write (own.getData(), own.getSize());
        state.writeInt64 (0);
        state.write (trailerTree.getData(), trailerTree.getSize());
        // The size written here is the tree's real size, so only the tree's contents are damaged,
        // not its length.
        state.writeInt64 ((juce::int64) trailerTree.getSize());
        state << "JUCEPrivateData";

        auto p = load();
        ASSERT_NE (p, nullptr);

        juce::XmlElement head ("VST3PluginState");
        head.createNewChildElement ("IComponent")->addTextElement (state.getMemoryBlock().toBase64Encoding());
        juce::MemoryBlock hostState;
        juce::AudioProcessor::copyXmlToBinary (head, hostState);
        p->setStateInformation (hostState.getData(), (int) hostState.getSize());

        EXPECT_FLOAT_EQ (hosted (*p, "amount").getValue(), 0.25f);
        EXPECT_EQ (hosted (*p, "byps").getValue(), c.bypassRestored ? 1.0f : 0.0f);
    }
}

// ldd lists each shared library the module needs and where the loader would find it. None may be
// "not found", and the libhwy line must point into the module's own folder.
TEST (Vst3Bundle, CarriesTheLibrariesItNeedsBeyondTheSystemsOwn)
{
    // The loader must find every library in the system or in the bundle itself; the
    // vector library is no system library a user can be expected to have.
    const auto module = hosttest::builtBundle().getChildFile ("Contents/x86_64-linux/MOSSGRIVE ex.so");
    ASSERT_TRUE (module.existsAsFile()) << module.getFullPathName();

    const auto ldd = hosttest::runBounded ({ "ldd", module.getFullPathName() });
    ASSERT_EQ (ldd.exitCode, 0) << ldd.output();
    EXPECT_FALSE (ldd.out.contains ("not found")) << ldd.out;

    // The text from the first "libhwy" to the end of that line; it is empty when the module does
    // not need that library, so the next check also fails then.
    const auto hwyLine = ldd.out.fromFirstOccurrenceOf ("libhwy", true, false).upToFirstOccurrenceOf ("\n", false, false);
    EXPECT_TRUE (hwyLine.contains (module.getParentDirectory().getFullPathName())) << ldd.out;
}
