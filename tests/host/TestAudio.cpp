/*
 * Shared audio helpers: a seeded noise-plus-clicks test signal, a driver that runs a processor in
 * place over consecutive sub-buffers, bit-level buffer comparison as a count or a readable
 * summary, and 32-bit float WAV reading and writing. The comparisons use memcmp, so a -0.0 against
 * 0.0 counts as a difference that == would miss.
 */
#include "host/TestAudio.h"

#include <cstring>

namespace hosttest
{
    juce::AudioBuffer<float> makeTestSignal (int numChannels, int numSamples, juce::int64 seed)
    {
        juce::AudioBuffer<float> audio (numChannels, numSamples);
        // One generator per call with a fixed seed, so the same arguments give the same samples on
        // every run. The channels draw one after another, so their noise differs.
        juce::Random random (seed);

        for (int ch = 0; ch < numChannels; ++ch)
        {
            auto* d = audio.getWritePointer (ch);

            // Uniform noise in -0.05..0.05.
            for (int i = 0; i < numSamples; ++i)
                d[i] = (random.nextFloat() * 2.0f - 1.0f) * 0.05f;

            // Clicks of alternating sign, offset per channel, a little over 10 ms apart.
            for (int i = 37 + ch * 5; i < numSamples; i += 531)
                d[i] += ((i / 531) % 2 == 0 ? 0.9f : -0.7f);
        }

        return audio;
    }

    void processInBlocks (juce::AudioProcessor& processor, juce::AudioBuffer<float>& audio, int blockSize,
                          const std::function<void (int)>& beforeBlock)
    {
        juce::MidiBuffer midi;
        int index = 0;

        // start steps by blockSize and the last block takes what is left; 1000 samples in blocks
        // of 480 run as 480, 480 and 40.
        for (int start = 0; start < audio.getNumSamples(); start += blockSize, ++index)
        {
            const auto n = juce::jmin (blockSize, audio.getNumSamples() - start);
            // The block refers to audio's channels at offset start, so processBlock writes
            // straight into audio.
            juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), audio.getNumChannels(), start, n);

            // Called before its block is processed, so a parameter set for block k already applies
            // to block k.
            if (beforeBlock)
                beforeBlock (index);

            processor.processBlock (block, midi);
        }
    }

    int countDifferentSamples (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
    {
        jassert (a.getNumChannels() == b.getNumChannels() && a.getNumSamples() == b.getNumSamples());
        int differing = 0;

        for (int ch = 0; ch < a.getNumChannels(); ++ch)
            for (int i = 0; i < a.getNumSamples(); ++i)
                if (std::memcmp (a.getReadPointer (ch) + i, b.getReadPointer (ch) + i, sizeof (float)) != 0)
                    ++differing;

        return differing;
    }

    juce::String describeDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
    {
        juce::String first;
        int differing = 0, lastIndex = -1;

        // Sample-major, channel-minor, so first is the earliest sample index across all channels
        // and lastIndex the latest.
        for (int i = 0; i < a.getNumSamples(); ++i)
            for (int ch = 0; ch < a.getNumChannels(); ++ch)
                if (std::memcmp (a.getReadPointer (ch) + i, b.getReadPointer (ch) + i, sizeof (float)) != 0)
                {
                    if (differing++ == 0)
                        first = "first at sample " + juce::String (i) + " of channel " + juce::String (ch) + " ("
                              + juce::String (a.getSample (ch, i), 9) + " vs " + juce::String (b.getSample (ch, i), 9) + ")";
                    lastIndex = i;
                }

        return differing == 0 ? juce::String ("identical")
                              : juce::String (differing) + " samples differ, " + first + ", last at sample " + juce::String (lastIndex);
    }

    juce::AudioBuffer<float> readWav (const juce::File& file, double* sampleRate)
    {
        auto stream = file.createInputStream();

        if (stream == nullptr)
            return {};

        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (stream.release(), true));

        // An unparsable file gives an empty buffer and leaves *sampleRate untouched.
        if (reader == nullptr)
            return {};

        juce::AudioBuffer<float> audio ((int) reader->numChannels, (int) reader->lengthInSamples);
        reader->read (&audio, 0, audio.getNumSamples(), 0, true, true);

        if (sampleRate != nullptr)
            *sampleRate = reader->sampleRate;

        return audio;
    }

    bool writeFloatWav (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate)
    {
        // Deleted first because a JUCE file output stream appends to an existing file.
        file.deleteFile();
        auto stream = file.createOutputStream();

        if (stream == nullptr)
            return false;

        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (
            wav.createWriterFor (stream.get(), sampleRate, (unsigned int) audio.getNumChannels(), 32, {}, 0));

        // If no writer was made, the unique_ptr still owns the stream and deletes it.
        if (writer == nullptr)
            return false;

        // The writer now owns the stream, so the unique_ptr gives it up; the header is completed
        // when the writer is destroyed at return.
        stream.release();
        return writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
    }
}
