#pragma once

// What must hold after any bytes at all reach the processor's state restore. Shared by
// the hardening tests and the fuzz target, which feed it chosen and random bytes.

#include "engine/PluginProcessor.h"

#include <array>
#include <cmath>
#include <cstring>
#include <memory>

namespace hardening
{
    inline const std::array<const char*, 8> parameterIds{ "amount",   "frequency", "pinch", "range",
                                                          "feedback", "spread",    "mix",   "width" };

    using Values = std::array<float, 8>;

    inline Values valuesOf (TarvenceAudioProcessor& p)
    {
        Values v{};
        for (size_t i = 0; i < parameterIds.size(); ++i)
            v[i] = p.apvts.getRawParameterValue (parameterIds[i])->load();
        return v;
    }

    /** Bitwise, so that a NaN that stayed a NaN still counts as unchanged. */
    inline bool sameBits (const Values& a, const Values& b)
    {
        return std::memcmp (a.data(), b.data(), sizeof (a)) == 0;
    }

    /** Empty when every value is a number inside its parameter's range, else what is wrong. */
    inline juce::String outOfRange (TarvenceAudioProcessor& p)
    {
        const auto values = valuesOf (p);

        for (size_t i = 0; i < parameterIds.size(); ++i)
        {
            const auto& range = p.apvts.getParameterRange (parameterIds[i]);
            const auto v = values[i];

            if (! std::isfinite (v) || v < range.start || v > range.end)
                return juce::String (parameterIds[i]) + " = " + juce::String (v);

            if (juce::String (parameterIds[i]) == "range" && v != std::round (v))
                return "range index " + juce::String (v) + " is not a whole choice";
        }

        return {};
    }

    /** Settings far from the defaults, so that a restore that touches anything shows. */
    inline void applyMarkerValues (TarvenceAudioProcessor& p)
    {
        const std::array<float, 8> normalised{ 0.3f, 0.7f, 0.45f, 2.0f / 3.0f, 0.2f, 0.55f, 0.35f, 0.15f };

        for (size_t i = 0; i < parameterIds.size(); ++i)
            p.apvts.getParameter (parameterIds[i])->setValueNotifyingHost (normalised[i]);
    }

    /** Restores the bytes into p and says what broke, or nothing. A block that left the
        state tree in place was rejected and must have left every value as it was; any
        block must leave values in range, and what p then saves must restore to the same
        values in another instance (scratch, when given, saves making one each time). */
    inline juce::String restoreAndCheck (TarvenceAudioProcessor& p, const void* data, int size,
                                         TarvenceAudioProcessor* scratch = nullptr)
    {
        const auto before = valuesOf (p);
        const auto treeBefore = p.apvts.state;

        p.setStateInformation (data, size);

        if (p.apvts.state == treeBefore && ! sameBits (valuesOf (p), before))
            return "a rejected block changed parameters";

        if (const auto problem = outOfRange (p); problem.isNotEmpty())
            return "after restore: " + problem;

        if (p.apvts.state.getType().toString() != treeBefore.getType().toString())
            return "the state's root became " + p.apvts.state.getType().toString();

        juce::MemoryBlock saved;
        p.getStateInformation (saved);

        std::unique_ptr<TarvenceAudioProcessor> fresh;
        auto& again = scratch != nullptr ? *scratch : *(fresh = std::make_unique<TarvenceAudioProcessor>());
        const auto treeOfAgain = again.apvts.state;
        again.setStateInformation (saved.getData(), (int) saved.getSize());

        if (again.apvts.state == treeOfAgain)
            return "the state saved after the restore is refused";

        if (! sameBits (valuesOf (again), valuesOf (p)))
            return "the state saved after the restore does not restore to the same values";

        return {};
    }
} // namespace hardening
