#include "engine/PluginProcessor.h"

#include <cmath>

void TarvenceAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    const auto state = apvts.copyState();

    if (const auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}

namespace
{
    /** Well-formed UTF-8 in the strict sense: no overlong forms, no surrogates, nothing
        above U+10FFFF. The framework's own check lets overlong forms through, which its
        parser then turns into names that its writer saves as broken text. */
    bool isStrictUtf8 (const unsigned char* text, int length)
    {
        for (int i = 0; i < length;)
        {
            const auto c = text[i];
            int extra = 0;
            unsigned char lo = 0x80, hi = 0xBF;

            if (c < 0x80)          extra = 0;
            else if (c >= 0xC2 && c <= 0xDF) extra = 1;
            else if (c == 0xE0)    { extra = 2; lo = 0xA0; }
            else if (c >= 0xE1 && c <= 0xEC) extra = 2;
            else if (c == 0xED)    { extra = 2; hi = 0x9F; }
            else if (c >= 0xEE && c <= 0xEF) extra = 2;
            else if (c == 0xF0)    { extra = 3; lo = 0x90; }
            else if (c >= 0xF1 && c <= 0xF3) extra = 3;
            else if (c == 0xF4)    { extra = 3; hi = 0x8F; }
            else                   return false;

            if (i + extra >= length && extra > 0)
                return false;

            for (int k = 1; k <= extra; ++k)
            {
                const auto next = text[i + k];

                if (next < (k == 1 ? lo : 0x80) || next > (k == 1 ? hi : 0xBF))
                    return false;
            }

            i += 1 + extra;
        }

        return true;
    }

    /** The framework's XML parser steps through its text assuming valid UTF-8: a byte
        that announces more of a sequence than follows makes it step past the end of the
        text's memory. A damaged project can hold any bytes, so text the parser cannot
        get through safely is refused before it reaches it, as any other unreadable
        state is. */
    bool holdsValidText (const void* data, int sizeInBytes)
    {
        if (data == nullptr || sizeInBytes <= 8)
            return true; // too short to hold text; the framework's reader refuses it

        const auto count = (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));
        const auto length = juce::jmin (sizeInBytes - 8, count);

        if (length <= 0)
            return true;

        const auto* text = static_cast<const char*> (data) + 8;

        if (! isStrictUtf8 (reinterpret_cast<const unsigned char*> (text), length))
            return false;

        // The parser also loops for ever on a processing instruction ("<?...?>") inside
        // an element that text follows. Our text has one, the declaration it starts with.
        for (int i = 1; i + 1 < length; ++i)
            if (text[i] == '<' && text[i + 1] == '?')
                return false;

        return true;
    }

    /** The framework's number reader overflows a signed int on an exponent of ten
        digits. Values we write have none of more than three; one of more than six is
        damage. Only the values that are read as numbers are looked at: other text is
        kept as text and saved back as it came. */
    bool hasOverlongExponent (const juce::String& number)
    {
        const auto e = number.indexOfAnyOf ("eE");

        if (e < 0)
            return false;

        auto digits = number.substring (e + 1).trimCharactersAtStart ("+-");
        return digits.initialSectionContainingOnly ("0123456789").length() > 6;
    }

    /** A copy of the element holding each property once, with its first value. The
        framework reads the first of repeated attributes but writes out the last, so a
        tree holding both would save something other than what it restored. */
    juce::ValueTree withEachPropertyOnce (const juce::ValueTree& element)
    {
        juce::ValueTree clean (element.getType());

        for (int i = 0; i < element.getNumProperties(); ++i)
            if (const auto name = element.getPropertyName (i); ! clean.hasProperty (name))
                clean.setProperty (name, element.getProperty (name), nullptr);

        for (const auto& child : element)
            clean.appendChild (child.createCopy(), nullptr);

        return clean;
    }
} // namespace

void TarvenceAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (! holdsValidText (data, sizeInBytes))
        return;

    // Anything that is not our own tree is ignored, and the current values stay. The
    // root is compared exactly: the framework's tag test ignores case, and a tree taken
    // in under another spelling would be saved back under it.
    const auto xml = getXmlFromBinary (data, sizeInBytes);

    if (xml == nullptr || xml->getTagName() != apvts.state.getType().toString())
        return;

    auto tree = withEachPropertyOnce (juce::ValueTree::fromXml (*xml));

    // The framework clamps what it restores into each range, but a "nan" passes every
    // clamp and would reach the engine's coefficients. Each value is written back as
    // the number the parameter will actually hold, so the tree in force never differs
    // from what it saves again (text like "0.3x" reads as 0.3 here, but would be saved
    // as "0.3x"); a value that is no number at all leaves that parameter as it is.
    // The framework connects every child that names a parameter, whatever its type.
    for (int i = 0; i < tree.getNumChildren(); ++i)
    {
        auto child = withEachPropertyOnce (tree.getChild (i));
        tree.removeChild (i, nullptr);
        tree.addChild (child, i, nullptr);

        auto* parameter = apvts.getParameter (child.getProperty ("id").toString());

        if (parameter == nullptr || ! child.hasProperty ("value"))
            continue;

        // Nothing is in force yet, so such a value refuses the whole state.
        if (hasOverlongExponent (child.getProperty ("value").toString()))
            return;

        const auto restored = (float) child.getProperty ("value");
        const auto value = std::isnan (restored) ? apvts.getRawParameterValue (parameter->paramID)->load()
                                                 : parameter->convertFrom0to1 (parameter->convertTo0to1 (restored));

        child.setProperty ("value", value, nullptr);
    }

    apvts.replaceState (tree);
}
