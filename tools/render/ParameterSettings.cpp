/*
 * Turns command-line "id=value" texts into normalised parameter values by checking them against a
 * freshly constructed TarvenceAudioProcessor's parameter tree. It also derives the VST3 number
 * each setting is later matched by. Choice parameters take their choice text or an index, and
 * other ranged parameters take a plain number within their range. In both cases convertTo0to1
 * gives the value sent to the host.
 */
#include "render/ParameterSettings.h"

#include "engine/PluginProcessor.h"
#include "render/StrictNumber.h"

#include <cmath>

namespace render
{
    namespace
    {
        juce::Result resolveChoice (juce::AudioParameterChoice& choice, const juce::String& text, float& normalised)
        {
            // The choice text first, so "64" means the 64-stage range rather than index 64.
            auto index = choice.choices.indexOf (text.trim());

            if (index < 0)
            {
                double n = -1.0;

                // An index is accepted only when it is whole, non-negative and below the choice
                // count: with four choices, "3" picks the fourth, while "4" and "2.5" fail.
                if (parseStrictNumber (text, n) && n == std::floor (n) && n >= 0.0 && n < choice.choices.size())
                    index = (int) n;
            }

            if (index < 0)
                return juce::Result::fail ("value '" + text + "' out of range for " + choice.getParameterID()
                                           + ": use " + choice.choices.joinIntoString (", ")
                                           + " or an index 0.." + juce::String (choice.choices.size() - 1));

            normalised = choice.convertTo0to1 ((float) index);
            return juce::Result::ok();
        }

        juce::Result resolveNumber (juce::RangedAudioParameter& param, const juce::String& text, float& normalised)
        {
            const auto& range = param.getNormalisableRange();
            double value = 0.0;

            if (! parseStrictNumber (text, value))
                return juce::Result::fail ("value '" + text + "' for " + param.getParameterID() + " is not a number");

            // The range check is inclusive and is made on the real value, before normalising.
            if (value < range.start || value > range.end)
                return juce::Result::fail ("value " + text.trim() + " out of range for " + param.getParameterID()
                                           + " (" + juce::String (range.start) + " to " + juce::String (range.end) + ")");

            normalised = param.convertTo0to1 ((float) value);
            return juce::Result::ok();
        }
    }

    // Builds a base-31 hash of the ID's characters, with unsigned wrap-around, then masks it to 31
    // bits so the top bit is clear. For "mix": 109, then 109·31+105 = 3484, then 3484·31+120 =
    // 108124.
    juce::uint32 vst3ParamNumber (const juce::String& parameterId)
    {
        juce::uint32 h = 0;

        for (auto c : parameterId)
            h = h * 31u + (juce::uint32) c;

        return h & 0x7FFFFFFFu;
    }

    // Stops at the first setting that fails and returns its message; resolved then holds only the
    // settings before it. A repeated ID gives two entries, and renderOffline applies them in
    // order, so the last one wins.
    juce::Result resolveSettings (const juce::StringArray& settings, std::vector<ParameterSetting>& resolved)
    {
        // The processor itself is the one table of IDs, ranges and choices.
        TarvenceAudioProcessor table;
        resolved.clear();

        for (const auto& setting : settings)
        {
            const auto id = setting.upToFirstOccurrenceOf ("=", false, false).trim();
            // The value text is left untrimmed here because both resolvers trim it themselves.
            const auto text = setting.fromFirstOccurrenceOf ("=", false, false);
            auto* param = dynamic_cast<juce::RangedAudioParameter*> (table.apvts.getParameter (id));

            if (param == nullptr)
            {
                juce::StringArray known;

                // The error lists every parameter ID the processor has.
                for (auto* p : table.getParameters())
                    if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (p))
                        known.add (withId->getParameterID());

                return juce::Result::fail ("unknown parameter '" + id + "' (known: " + known.joinIntoString (", ") + ")");
            }

            ParameterSetting r { id, vst3ParamNumber (id), 0.0f };
            const auto result = (dynamic_cast<juce::AudioParameterChoice*> (param) != nullptr)
                                    ? resolveChoice (*dynamic_cast<juce::AudioParameterChoice*> (param), text, r.normalised)
                                    : resolveNumber (*param, text, r.normalised);

            if (result.failed())
                return result;

            resolved.push_back (r);
        }

        return juce::Result::ok();
    }
}
