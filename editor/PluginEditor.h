#pragma once

#include "card/CardSpec.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

class TarvenceAudioProcessor;

namespace editorui
{

/** The whole description of this plug-in's card: colours, texts, the seven rows
    with their value texts and readers, the three slots, the header readout and
    the dispersion display as its picture. */
cardui::CardSpec makeCardSpec (TarvenceAudioProcessor& processor);

/** A row whose value reads as a percentage: from -100 % when bipolar, else from 0 %. */
cardui::RowSpec percentRow (const char* id, const char* label, const char* description,
                            std::vector<cardui::Energy> energies, bool bipolar);

/** The line under the picture, after the card number. */
juce::String ribbonText();

} // namespace editorui
