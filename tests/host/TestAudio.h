#pragma once

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

namespace hosttest
{
    /** Deterministic stereo-or-mono test material: a click train over quiet noise, with
        different noise per channel so that a channel swap or a mono sum shows up.
    */
    juce::AudioBuffer<float> makeTestSignal (int numChannels, int numSamples, juce::int64 seed = 20261213);

    /** Runs audio through a processor in place, in blocks of blockSize (the last one may be
        shorter), calling beforeBlock with the index of each block before it is processed.
    */
    void processInBlocks (juce::AudioProcessor& processor, juce::AudioBuffer<float>& audio, int blockSize,
                          const std::function<void (int)>& beforeBlock = {});

    /** Number of samples that differ in any bit (both buffers must have the same shape). */
    int countDifferentSamples (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b);

    /** Where two buffers part, for a failure message: the count and the first differing sample. */
    juce::String describeDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b);

    /** Reads a whole WAV file; an empty buffer when it cannot be read. */
    juce::AudioBuffer<float> readWav (const juce::File& file, double* sampleRate = nullptr);

    /** Writes a 32-bit float WAV file. */
    bool writeFloatWav (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate);
}
