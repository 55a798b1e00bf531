// Saved state under attack: damaged, foreign and hostile blocks reach the processor's
// restore. Nothing may crash or read outside the block, a rejected block changes no
// parameter, and an accepted one leaves every parameter a number inside its range.

#include "engine/EngineTestUtils.h"
#include "hardening/StateChecks.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

using namespace hardening;

namespace
{
    juce::MemoryBlock stateOf (TarvenceAudioProcessor& p)
    {
        juce::MemoryBlock block;
        p.getStateInformation (block);
        return block;
    }

    juce::MemoryBlock blockWithText (const juce::String& xmlText)
    {
        juce::MemoryOutputStream out;
        out.writeInt (0x21324356);
        out.writeInt ((int) xmlText.getNumBytesAsUTF8());
        out << xmlText;
        out.writeByte (0);
        return out.getMemoryBlock();
    }

    juce::String paramsXml (const juce::String& params)
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <Tarvence>" + params + "</Tarvence>";
    }

    /** The block copied so that its last byte is the last readable byte of the process's
        memory there: one byte read past the end faults at once, in any build. */
    struct BlockAtPageEnd
    {
        explicit BlockAtPageEnd (const juce::MemoryBlock& block)
        {
            const auto page = (size_t) sysconf (_SC_PAGESIZE);
            length = ((block.getSize() + page - 1) / page + 1) * page;
            base =
                static_cast<char*> (mmap (nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
            mprotect (base + length - page, page, PROT_NONE);
            data = base + length - page - block.getSize();
            std::memcpy (data, block.getData(), block.getSize());
        }

        ~BlockAtPageEnd() { munmap (base, length); }

        char* base = nullptr;
        char* data = nullptr;
        size_t length = 0;
    };
} // namespace

//==============================================================================
TEST (StateAttack, HostileValuesAreClampedOrIgnoredPerParameter)
{
    struct Case
    {
        const char* name;
        const char* params;
        const char* id; // the parameter the case is about
        float expected; // its real value afterwards; NaN: the value it had before
    };

    const auto kept = std::numeric_limits<float>::quiet_NaN();

    const Case cases[]{
        { "not a number", "<PARAM id=\"frequency\" value=\"nan\"/>", "frequency", kept },
        { "negative not a number", "<PARAM id=\"feedback\" value=\"-nan\"/>", "feedback", kept },
        { "not a number for a choice", "<PARAM id=\"range\" value=\"NaN\"/>", "range", kept },
        { "infinity", "<PARAM id=\"width\" value=\"inf\"/>", "width", 10.0f },
        { "minus infinity", "<PARAM id=\"feedback\" value=\"-inf\"/>", "feedback", -100.0f },
        { "beyond float", "<PARAM id=\"spread\" value=\"1e300\"/>", "spread", 100.0f },
        { "below the range", "<PARAM id=\"mix\" value=\"-5\"/>", "mix", 0.0f },
        { "choice beyond the last", "<PARAM id=\"range\" value=\"9\"/>", "range", 3.0f },
        { "between two choices", "<PARAM id=\"range\" value=\"1.4\"/>", "range", 1.0f },
        { "words", "<PARAM id=\"pinch\" value=\"loud\"/>", "pinch", 0.0f },
        { "value not of an element named PARAM", "<OTHER id=\"amount\" value=\"nan\"/><PARAM id=\"mix\" value=\"50\"/>",
          "amount", kept },
        { "a repeated attribute, the first wins", "<PARAM id=\"frequency\" value=\"0.6\" value=\"40\"/>", "frequency",
          0.6f },
        { "a repeated id, the first wins", "<PARAM id=\"spread\" id=\"mix\" value=\"20\"/>", "spread", 20.0f },
        { "the same id twice, the last wins",
          "<PARAM id=\"amount\" value=\"0.2\"/><PARAM id=\"amount\" value=\"0.9\"/>", "amount", 0.9f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TarvenceAudioProcessor p;
        applyMarkerValues (p);
        const auto before = p.apvts.getRawParameterValue (c.id)->load();

        const auto block = blockWithText (paramsXml (c.params));
        EXPECT_EQ (restoreAndCheck (p, block.getData(), (int) block.getSize()), "");
        EXPECT_EQ (p.apvts.getRawParameterValue (c.id)->load(), std::isnan (c.expected) ? before : c.expected);
    }
}

TEST (StateAttack, TextRunningToTheBlockEndIsNotReadPastIt)
{
    // A damaged count reaching past the block, and text whose last byte opens a UTF-8
    // sequence that the block ends before finishing.
    TarvenceAudioProcessor source;
    applyMarkerValues (source);
    const auto good = stateOf (source);

    for (const auto lead : { 0xC3, 0xE2, 0xF0 })
    {
        SCOPED_TRACE (lead);
        auto damaged = good;
        auto* bytes = static_cast<juce::uint8*> (damaged.getData());
        bytes[damaged.getSize() - 1] = (juce::uint8) lead;
        std::fill (bytes + 4, bytes + 8, (juce::uint8) 0x7F);

        const BlockAtPageEnd atEnd (damaged);
        TarvenceAudioProcessor p;
        EXPECT_EQ (restoreAndCheck (p, atEnd.data, (int) damaged.getSize()), "");
    }
}

TEST (StateAttack, TextThatStopsTheParserIsRefusedWhole)
{
    // Found by the fuzzer: bytes of 0xFF made the framework's parser step past the end of
    // its copy of the text, an overlong form it let through came back out as broken text, a processing instruction followed by text inside an element
    // made it loop for ever, and an exponent of many digits overflowed its number
    // reader. Each of these is refused and changes nothing.
    const char* const texts[]{
        "<?xml version=\"\xFF\xFF\xFF\xFF\" encoding=\"UTF-8\"?> <Tarvence></Tarvence>",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <Tarvence><PARAM id=\"amount\" value=\"0.9\xF0\"/></Tarvence>",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <Tarvence><PARAM id=\"amount\" value=\"0.9\"/>\xBF</Tarvence>",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <Tarvence><PARAM id=\"amount\" value=\"0.9\"/> <?x?> 1</Tarvence>",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <Tarvence><PARAM id=\"amount\" value=\"1.6e99988039535\"/></Tarvence>",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <Tarvence><PARAM id=\"amount\" value=\".E-99988039535\"/></Tarvence>",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <Tarvence><PAR\xC0\xB2 id=\"pinch\"/></Tarvence>",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <Tarvence><PARAM id=\"amount\" value=\"0.9\xED\xA0\x80\"/></Tarvence>",
    };

    for (const auto* text : texts)
    {
        SCOPED_TRACE (text);
        juce::MemoryOutputStream out;
        out.writeInt (0x21324356);
        out.writeInt ((int) std::strlen (text));
        out.write (text, std::strlen (text));
        out.writeByte (0);

        TarvenceAudioProcessor p;
        applyMarkerValues (p);
        const auto before = valuesOf (p);
        EXPECT_EQ (restoreAndCheck (p, out.getData(), (int) out.getDataSize()), "");
        EXPECT_TRUE (sameBits (valuesOf (p), before));
    }
}

TEST (StateAttack, MutatedRealStatesKeepEveryParameterSound)
{
    // Real states of every kind the plug-in has written, with and without the
    // framework's trailer, damaged a few bytes at a time.
    std::vector<juce::MemoryBlock> seeds;
    {
        TarvenceAudioProcessor fresh;
        seeds.push_back (stateOf (fresh));
        applyMarkerValues (fresh);
        seeds.push_back (stateOf (fresh));

        juce::MemoryBlock fixture;
        juce::File (MOSSGRIVE_TEST_DATA_DIR).getChildFile ("state-v1.bin").loadFileAsData (fixture);
        seeds.push_back (fixture);

        juce::MemoryOutputStream withTrailer;
        withTrailer << seeds.back();
        withTrailer.writeInt64 (0);
        juce::MemoryOutputStream tree;
        juce::ValueTree privateData ("JUCEPrivateData");
        privateData.setProperty ("Bypass", true, nullptr);
        privateData.writeToStream (tree);
        withTrailer << tree.getMemoryBlock();
        withTrailer.writeInt64 ((juce::int64) tree.getDataSize());
        withTrailer << "JUCEPrivateData";
        seeds.push_back (withTrailer.getMemoryBlock());
    }

    juce::Random random (1201);
    const char* const tokens[]{ "nan", "inf", "-1e40", "\"", "<", "/>", "</Tarvence>", "PARAM", "value=", "\xF0" };

    for (int n = 0; n < 3000; ++n)
    {
        auto block = seeds[(size_t) random.nextInt ((int) seeds.size())];
        auto* bytes = static_cast<char*> (block.getData());

        for (int edits = 1 + random.nextInt (4); --edits >= 0;)
        {
            const auto at = (size_t) random.nextInt ((int) block.getSize());

            switch (random.nextInt (5))
            {
                case 0:
                    bytes[at] = (char) (bytes[at] ^ (1 << random.nextInt (8)));
                    break;
                case 1:
                    bytes[at] = (char) random.nextInt (256);
                    break;
                case 2:
                    block.setSize (at);
                    break;
                case 3:
                {
                    const auto* token = tokens[random.nextInt (juce::numElementsInArray (tokens))];
                    block.insert (token, std::strlen (token), at);
                    break;
                }
                default:
                    // The block's byte count, when a cut has left one.
                    if (block.getSize() >= 8)
                        bytes[4 + random.nextInt (4)] = (char) random.nextInt (256);
                    break;
            }

            bytes = static_cast<char*> (block.getData());

            if (block.getSize() == 0)
                break;
        }

        TarvenceAudioProcessor p;
        applyMarkerValues (p);
        const auto problem = restoreAndCheck (p, block.getData(), (int) block.getSize());
        ASSERT_EQ (problem, "") << "mutant " << n << ": " << block.toBase64Encoding();
    }
}

TEST (StateAttack, WordsThatOnlyLookLikeExponentsStillRestoreAndSaveAgain)
{
    // Only a number's exponent can overflow the framework's reader; an "e" with digits
    // inside a word is text, and a state holding one must restore and save again.
    const char* const text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <Tarvence><PARAM id=\"amount\" value=\"0.25\" "
                             "note=\"value29889707\"/></Tarvence>";
    juce::MemoryOutputStream out;
    out.writeInt (0x21324356);
    out.writeInt ((int) std::strlen (text));
    out.write (text, std::strlen (text));
    out.writeByte (0);

    TarvenceAudioProcessor p;
    EXPECT_EQ (restoreAndCheck (p, out.getData(), (int) out.getDataSize()), "");
    EXPECT_FLOAT_EQ (p.apvts.getParameter ("amount")->convertFrom0to1 (p.apvts.getParameter ("amount")->getValue()), 0.25f);
}
