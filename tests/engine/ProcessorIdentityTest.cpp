/*
 * Checks the processor's public identity against fixed expectations: each parameter in order (ID,
 * name, range, defaults and the 31-bit number a VST3 host derives from its ID), then name, MIDI
 * flags, tail, programs, buses and which input/output layouts it accepts. Each test builds its own
 * processor, so nothing is shared between tests. The table rows must stay in the processor's
 * parameter order, because the first test pairs them by index.
 */
#include "EngineTestUtils.h"

#include <gtest/gtest.h>

namespace
{
    // One expected parameter. min, max and defaultReal are in the parameter's own units, and
    // defaultNormalised is in 0..1: feedback's real 0 in -100..100 is 0.5 normalised, and mix's
    // real 100 in 0..100 is 1.
    struct ParamRow
    {
        const char* id;
        const char* name;
        float min, max, defaultReal, defaultNormalised;
        juce::uint32 vst3Number;
    };

    const ParamRow paramTable[] = {
        { "amount", "Amount", 0.0f, 1.0f, 0.5f, 0.5f, 0x2BBA5058 },
        { "frequency", "Frequency", 0.0f, 1.0f, 1.0f / 3.0f, 1.0f / 3.0f, 0x7BD3855C },
        { "pinch", "Pinch", 0.0f, 1.0f, 0.0f, 0.0f, 0x065BACBA },
        { "range", "Stage Range", 0.0f, 3.0f, 0.0f, 0.0f, 0x0674393D },
        { "feedback", "Feedback", -100.0f, 100.0f, 0.0f, 0.5f, 0x7495EB85 },
        { "spread", "Spread", 0.0f, 100.0f, 0.0f, 0.0f, 0x4A9CF173 },
        { "mix", "Mix", 0.0f, 100.0f, 100.0f, 1.0f, 0x0001A65C },
        { "width", "Width", 0.0f, 10.0f, 0.0f, 0.0f, 0x06BE2DC6 },
    };

    // The number a VST3 host sees for a parameter ID: the 31-multiplier string hash, 31 bits.
    juce::uint32 vst3NumberOf (const juce::String& id)
    {
        // Traced for "mix": 109, then 109*31+105 = 3484, then 3484*31+120 = 108124, which is
        // 0x1A65C, the table's entry. Unsigned wrap-around is well defined, and the mask clears
        // the top bit.
        juce::uint32 h = 0;
        for (auto c : id)
            h = h * 31u + (juce::uint32) c;
        return h & 0x7FFFFFFFu;
    }
} // namespace

TEST (ProcessorIdentity, ParametersFollowTheTableInOrder)
{
    TarvenceAudioProcessor p;
    const auto& params = p.getParameters();
    // Asserted first because the loop reads eight parameters and eight rows by index without
    // bounds checks.
    ASSERT_EQ (params.size(), 8);

    for (int i = 0; i < 8; ++i)
    {
        const auto& row = paramTable[i];
        SCOPED_TRACE (row.id);
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (params[i]);
        ASSERT_NE (ranged, nullptr);
        EXPECT_EQ (ranged->getParameterID(), row.id);
        // A length limit of 100 leaves the longest name, Stage Range, whole.
        EXPECT_EQ (ranged->getName (100), row.name);
        EXPECT_EQ (ranged->getVersionHint(), 0);
        EXPECT_EQ (ranged->getNormalisableRange().start, row.min);
        EXPECT_EQ (ranged->getNormalisableRange().end, row.max);
        EXPECT_EQ (ranged->getNormalisableRange().skew, 1.0f);
        EXPECT_EQ (ranged->getDefaultValue(), row.defaultNormalised);
        EXPECT_EQ (ranged->getValue(), row.defaultNormalised);
        // Besides the normalised value, the value in real units read through the test helper must
        // also sit at the default.
        EXPECT_EQ (enginetest::raw (p, row.id), row.defaultReal);
        EXPECT_TRUE (ranged->isAutomatable());
        EXPECT_FALSE (ranged->isMetaParameter());
        EXPECT_TRUE (ranged->getLabel().isEmpty());
        EXPECT_EQ (vst3NumberOf (row.id), row.vst3Number);
    }

    // Index 3 is range in the table: a choice parameter whose four entries span its real range
    // 0..3.
    auto* range = dynamic_cast<juce::AudioParameterChoice*> (params[3]);
    ASSERT_NE (range, nullptr);
    EXPECT_EQ (range->choices, juce::StringArray ({ "32", "64", "128", "256" }));
    EXPECT_EQ (static_cast<juce::AudioProcessorParameter*> (range)->getNumSteps(), 4);
}

TEST (ProcessorIdentity, ReportedValuesAndPrograms)
{
    TarvenceAudioProcessor p;
    EXPECT_EQ (p.getName(), "MOSSGRIVE ex");
    EXPECT_FALSE (p.acceptsMidi());
    EXPECT_FALSE (p.producesMidi());
    EXPECT_FALSE (p.isMidiEffect());
    EXPECT_EQ (p.getTailLengthSeconds(), 2.0);
    EXPECT_EQ (p.getLatencySamples(), 0);
    EXPECT_TRUE (p.hasEditor());

    // Program changes and renames are ignored: there is one program, index 0, and its name is
    // empty, as is the name for the out-of-range index 7.
    p.setCurrentProgram (3);
    p.changeProgramName (0, "renamed");
    EXPECT_EQ (p.getNumPrograms(), 1);
    EXPECT_EQ (p.getCurrentProgram(), 0);
    EXPECT_TRUE (p.getProgramName (7).isEmpty());
    EXPECT_TRUE (p.getProgramName (0).isEmpty());

    ASSERT_EQ (p.getBusCount (true), 1);
    ASSERT_EQ (p.getBusCount (false), 1);
    EXPECT_EQ (p.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (p.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (p.getBus (true, 0)->getDefaultLayout(), juce::AudioChannelSet::stereo());
    EXPECT_EQ (p.getBus (false, 0)->getDefaultLayout(), juce::AudioChannelSet::stereo());
    EXPECT_FALSE (p.canAddBus (true));
    EXPECT_FALSE (p.canAddBus (false));
}

TEST (ProcessorIdentity, BusLayouts)
{
    using Set = juce::AudioChannelSet;
    struct Case
    {
        Set in, out;
        bool accepted;
    };
    // Only matching mono or stereo pairs are accepted; mismatched widths, a disabled side and
    // surround layouts are refused.
    const Case cases[] = {
        { Set::stereo(), Set::stereo(), true },
        { Set::mono(), Set::mono(), true },
        { Set::mono(), Set::stereo(), false },
        { Set::stereo(), Set::mono(), false },
        { Set::disabled(), Set::stereo(), false },
        { Set::stereo(), Set::disabled(), false },
        { Set::disabled(), Set::disabled(), false },
        { Set::create5point1(), Set::create5point1(), false },
        { Set::createLCR(), Set::createLCR(), false },
    };

    TarvenceAudioProcessor p;
    for (const auto& c : cases)
    {
        SCOPED_TRACE ((c.in.getDescription() + " -> " + c.out.getDescription()).toStdString());
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.in);
        layout.outputBuses.add (c.out);
        EXPECT_EQ (p.isBusesLayoutSupported (layout), c.accepted);
    }

    juce::AudioProcessor::BusesLayout noBuses;
    // A layout with no buses at all is refused too.
    EXPECT_FALSE (p.isBusesLayoutSupported (noBuses));
}
