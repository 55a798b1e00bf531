#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace cardui
{

/** The first ranged parameter of the processor whose ID is the given one, or null.
    A linear walk: the kit looks parameters up only while building its controls. */
inline juce::RangedAudioParameter* parameterWithId (juce::AudioProcessor& processor, const juce::String& id)
{
    for (auto* p : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
            if (ranged->getParameterID() == id)
                return ranged;

    return nullptr;
}

} // namespace cardui
