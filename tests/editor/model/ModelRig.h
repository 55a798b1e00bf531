#pragma once

#include "editor/model/ChainModel.h"
#include "engine/PluginProcessor.h"

namespace modeltest
{

    //==============================================================================
    /** A real processor with the three parameters the header readout holds on to. */
    struct ModelRig
    {
        TarvenceAudioProcessor processor;
        juce::RangedAudioParameter* amount = editorui::findParameter (processor, "amount");
        juce::RangedAudioParameter* frequency = editorui::findParameter (processor, "frequency");
        juce::RangedAudioParameter* pinch = editorui::findParameter (processor, "pinch");

        void set (const char* id, float normalised)
        {
            editorui::findParameter (processor, id)->setValueNotifyingHost (normalised);
        }

        /** The rate a host hands over: the wrapper stores it before preparing. */
        void prepare (double rate)
        {
            processor.setRateAndBufferSizeDetails (rate, 512);
            processor.prepareToPlay (rate, 512);
        }

        editorui::ChainSettings settings() { return editorui::settingsOf (processor, amount, frequency, pinch); }

        std::pair<juce::String, juce::String> header()
        {
            return editorui::peakDelayText (processor, amount, frequency, pinch);
        }
    };

} // namespace modeltest
