/*
 * Checks how the processor saves and restores its parameters: the byte layout of a saved block,
 * that save-restore-save is byte-identical, that the stored fixture still loads, and that blocks
 * with a foreign root, bad header or cut-off data leave the processor untouched. The helpers read
 * all parameters in one fixed order, apply the fixture values and save to a fresh block, so
 * comparisons go by value vectors and whole blocks.
 */
#include "EngineTestUtils.h"

#include <gtest/gtest.h>

using namespace enginetest;

namespace
{
    // Same order as the processor's parameters, so valuesOf vectors compare position by position.
    const juce::StringArray ids { "amount", "frequency", "pinch", "range", "feedback", "spread", "mix", "width" };

    // The settings stored in tests/data/state-v1.bin.
    const std::map<juce::String, float> fixtureValues {
        { "amount", 0.75f }, { "frequency", 0.6f }, { "pinch", 0.25f }, { "range", 2.0f },
        { "feedback", -35.0f }, { "spread", 40.0f }, { "mix", 80.0f }, { "width", 2.5f },
    };

    juce::File fixtureFile() { return juce::File (MOSSGRIVE_TEST_DATA_DIR).getChildFile ("state-v1.bin"); }

    std::vector<float> valuesOf (TarvenceAudioProcessor& p)
    {
        std::vector<float> v;
        for (const auto& id : ids)
            v.push_back (raw (p, id));
        return v;
    }

    void applyFixtureValues (TarvenceAudioProcessor& p)
    {
        for (const auto& [id, value] : fixtureValues)
            setReal (p, id, value);
    }

    juce::MemoryBlock save (TarvenceAudioProcessor& p)
    {
        juce::MemoryBlock block;
        p.getStateInformation (block);
        return block;
    }

    // Assembles four bytes as little-endian whatever the host's byte order. There is no bounds
    // check, so offset + 4 must not exceed the block size. For example, bytes 0x10 0x00 0x00 0x00
    // give 16.
    juce::uint32 le32 (const juce::MemoryBlock& b, size_t offset)
    {
        auto* d = static_cast<const juce::uint8*> (b.getData()) + offset;
        return (juce::uint32) d[0] | ((juce::uint32) d[1] << 8) | ((juce::uint32) d[2] << 16) | ((juce::uint32) d[3] << 24);
    }
} // namespace

TEST (State, BlockLayoutOfAFreshInstance)
{
    TarvenceAudioProcessor p;
    auto block = save (p);
    // More than nine bytes guarantees the eight-byte header, the trailing byte and some text
    // before any indexing.
    ASSERT_GT (block.getSize(), 9u);

    auto* bytes = static_cast<const juce::uint8*> (block.getData());
    EXPECT_EQ (bytes[0], 0x56);
    EXPECT_EQ (bytes[1], 0x43);
    EXPECT_EQ (bytes[2], 0x32);
    EXPECT_EQ (bytes[3], 0x21);
    // The count at offset 4 covers only the text. Four magic bytes, four count bytes and one
    // trailing zero make up the other nine, so a 109-byte block carries a count of 100.
    EXPECT_EQ (le32 (block, 4), block.getSize() - 9);
    EXPECT_EQ (bytes[block.getSize() - 1], 0);

    const juce::String xml (juce::CharPointer_UTF8 (reinterpret_cast<const char*> (bytes + 8)), (size_t) le32 (block, 4));
    EXPECT_TRUE (xml.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <Tarvence"));
    EXPECT_FALSE (xml.containsAnyOf ("\r\n"));

    const auto parsed = juce::parseXML (xml);
    ASSERT_NE (parsed, nullptr);
    EXPECT_EQ (parsed->getTagName(), "Tarvence");
    juce::StringArray order;
    for (auto* e : parsed->getChildIterator())
    {
        EXPECT_EQ (e->getTagName(), "PARAM");
        order.add (e->getStringAttribute ("id"));
    }
    // Children are stored in alphabetical order of id, not in parameter order. Values are in real
    // units, so mix at its default is 100, not 1.
    EXPECT_EQ (order, juce::StringArray ({ "amount", "feedback", "frequency", "mix", "pinch", "range", "spread", "width" }));
    EXPECT_EQ (parsed->getChildByAttribute ("id", "mix")->getDoubleAttribute ("value"), 100.0);
}

TEST (State, RoundTripIsStableByteForByte)
{
    TarvenceAudioProcessor a;
    applyFixtureValues (a);
    const auto first = save (a);

    TarvenceAudioProcessor b;
    b.setStateInformation (first.getData(), (int) first.getSize());
    EXPECT_EQ (valuesOf (b), valuesOf (a));
    // A fresh instance restored from the block must save the identical bytes, not just equal
    // values.
    EXPECT_EQ (save (b), first);

    // The tree held by apvts keeps feedback in real units.
    auto* feedback = a.apvts.state.getChildWithProperty ("id", "feedback").getPropertyPointer ("value");
    ASSERT_NE (feedback, nullptr);
    EXPECT_EQ ((float) *feedback, -35.0f);
}

TEST (State, ReadsTheVersionOneFixture)
{
    juce::MemoryBlock fixture;
    ASSERT_TRUE (fixtureFile().loadFileAsData (fixture));

    TarvenceAudioProcessor p;
    p.setStateInformation (fixture.getData(), (int) fixture.getSize());
    for (const auto& [id, value] : fixtureValues)
        EXPECT_FLOAT_EQ (raw (p, id), value) << id;
}

TEST (State, ForeignOrBrokenBlocksChangeNothing)
{
    TarvenceAudioProcessor source;
    applyFixtureValues (source);
    const auto good = save (source);

    auto withXml = [] (const juce::String& xml)
    {
        juce::MemoryBlock b;
        // copyXmlToBinary writes a valid header, so these cases differ from a good block only in
        // the root tag, which must match Tarvence exactly, case included.
        juce::AudioProcessor::copyXmlToBinary (*juce::parseXML (xml), b);
        return b;
    };

    auto wrongMagic = good;
    static_cast<juce::uint8*> (wrongMagic.getData())[0] ^= 0xFF;

    auto zeroCount = good;
    // Clears the count field while the text stays in place.
    std::fill_n (static_cast<juce::uint8*> (zeroCount.getData()) + 4, 4, (juce::uint8) 0);

    juce::MemoryBlock cutOff (good.getData(), good.getSize() / 2);
    // Half a block cuts the XML mid-document; eight bytes is a header with no text.
    juce::MemoryBlock eightBytes (good.getData(), 8);

    const std::pair<const char*, juce::MemoryBlock> cases[] = {
        { "other root", withXml ("<Other><PARAM id=\"amount\" value=\"0.1\"/></Other>") },
        { "root in lower case", withXml ("<tarvence><PARAM id=\"amount\" value=\"0.1\"/></tarvence>") },
        { "root in upper case", withXml ("<TARVENCE><PARAM id=\"amount\" value=\"0.1\"/></TARVENCE>") },
        { "eight bytes", eightBytes },
        { "wrong magic", wrongMagic },
        { "zero count", zeroCount },
        { "cut-off xml", cutOff },
        { "empty", juce::MemoryBlock() },
    };

    for (const auto& [name, block] : cases)
    {
        SCOPED_TRACE (name);
        TarvenceAudioProcessor p;
        // Non-default values first, so a restore that silently reset to defaults would show up as
        // a change.
        setReal (p, "amount", 0.3f);
        setReal (p, "feedback", 12.0f);
        const auto before = valuesOf (p);
        const auto savedBefore = save (p);
        p.setStateInformation (block.getData(), (int) block.getSize());
        EXPECT_EQ (valuesOf (p), before);
        EXPECT_EQ (save (p), savedBefore);
    }
}

// Writes tests/data/state-v1.bin; run by hand only when a new state version is introduced.
TEST (State, DISABLED_WriteVersionOneFixture)
{
    TarvenceAudioProcessor p;
    applyFixtureValues (p);
    const auto block = save (p);
    ASSERT_TRUE (fixtureFile().replaceWithData (block.getData(), block.getSize()));
}
