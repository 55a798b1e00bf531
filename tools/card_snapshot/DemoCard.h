#pragma once

#include "card/CardSpec.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** What the demonstration card may vary. */
struct DemoCardOptions
{
    cardui::Energy energy = cardui::Energy::blue;
    bool grain = false;
    bool headerDefault = false;
    bool picture = false; // a stand-in picture; without one the card shows its meter
};

/** A card that puts every part of the kit on show, bound to the processor's parameters. */
cardui::CardSpec demoCard (juce::AudioProcessor& processor, const DemoCardOptions& options);
