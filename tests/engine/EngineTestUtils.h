#pragma once

#include "engine/PluginProcessor.h"

#include <vector>

namespace enginetest
{
    /** Sets a parameter from its real value, as the host or the editor would. */
    inline void setReal (TarvenceAudioProcessor& p, const juce::String& id, float realValue)
    {
        auto* param = p.apvts.getParameter (id);
        param->setValueNotifyingHost (param->convertTo0to1 (realValue));
    }

    /** The value the engine will actually read, after the normalised round trip. */
    inline float raw (TarvenceAudioProcessor& p, const juce::String& id)
    {
        return p.apvts.getRawParameterValue (id)->load();
    }

    inline void prepare (TarvenceAudioProcessor& p, double rate = 48000.0, int channels = 2, int block = 512)
    {
        const auto set = channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (set);
        layout.outputBuses.add (set);
        p.setBusesLayout (layout);
        p.setRateAndBufferSizeDetails (rate, block);
        p.prepareToPlay (rate, block);
    }

    /** Runs one block in place; left and right get the same input when right is empty. */
    inline void run (TarvenceAudioProcessor& p, std::vector<float>& left, std::vector<float>* right = nullptr)
    {
        const auto channels = p.getTotalNumInputChannels();
        juce::AudioBuffer<float> buffer (std::max (channels, 1), (int) left.size());
        buffer.clear();
        buffer.copyFrom (0, 0, left.data(), (int) left.size());
        if (channels > 1)
            buffer.copyFrom (1, 0, right != nullptr ? right->data() : left.data(), (int) left.size());

        juce::MidiBuffer midi;
        p.processBlock (buffer, midi);

        std::copy (buffer.getReadPointer (0), buffer.getReadPointer (0) + left.size(), left.begin());
        if (right != nullptr && channels > 1)
            std::copy (buffer.getReadPointer (1), buffer.getReadPointer (1) + right->size(), right->begin());
    }

    inline std::vector<float> impulse (int length, float height = 1.0f)
    {
        std::vector<float> v ((size_t) length, 0.0f);
        if (length > 0)
            v[0] = height;
        return v;
    }
} // namespace enginetest
