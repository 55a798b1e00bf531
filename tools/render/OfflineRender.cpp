/*
 * Hosts a VST3 plug-in offline. renderOffline checks the destination, reads the input or builds
 * the click train, and resolves the parameter settings. It then loads the bundle, sets a matching
 * bus layout and applies the settings. Finally it processes the whole buffer in place, block by
 * block, and writes it as a WAV. Output goes to a hidden temporary file beside the target, which
 * replaces the target only after the writer has finished. Every failure returns a Result with a
 * one-line message, and no step after a failure runs.
 */
#include "render/OfflineRender.h"

#include "render/ParameterSettings.h"
#include "render/TestSignal.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <limits>

namespace render
{
    namespace
    {
        // Fills audio and sampleRate from the file, or from the click train at testSignalRate when
        // no input was given (a default-constructed File). Only one- or two-channel files pass, so
        // the caller can map the channel count straight to mono or stereo.
        juce::Result readInput (const juce::File& file, juce::AudioBuffer<float>& audio, double& sampleRate)
        {
            if (file == juce::File())
            {
                audio = makeClickTrain();
                sampleRate = testSignalRate;
                return juce::Result::ok();
            }

            if (! file.existsAsFile())
                return juce::Result::fail ("cannot read " + file.getFullPathName() + ": no such file");

            juce::AudioFormatManager formats;
            formats.registerBasicFormats();
            std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));

            if (reader == nullptr)
                return juce::Result::fail ("cannot read " + file.getFullPathName() + ": not a WAV or AIFF file");

            if (reader->numChannels < 1 || reader->numChannels > 2)
                return juce::Result::fail (file.getFullPathName() + " has " + juce::String (reader->numChannels)
                                           + " channels; only mono and stereo are supported");

            // The length must fit the int sample count that AudioBuffer uses; half of the int
            // maximum is the limit applied here.
            if (reader->sampleRate <= 0.0 || reader->lengthInSamples > std::numeric_limits<int>::max() / 2)
                return juce::Result::fail ("cannot read " + file.getFullPathName() + ": unusable sample rate or length");

            audio.setSize ((int) reader->numChannels, (int) reader->lengthInSamples);

            if (! reader->read (&audio, 0, audio.getNumSamples(), 0, true, true))
                return juce::Result::fail ("cannot read " + file.getFullPathName() + ": the audio data is damaged");

            sampleRate = reader->sampleRate;
            return juce::Result::ok();
        }

        // Instantiates the first plug-in type the VST3 format reports for the bundle, at the
        // input's sample rate and the host block size; on success instance owns it.
        juce::Result loadPlugin (const juce::File& bundle, double sampleRate, int blockSize,
                                 std::unique_ptr<juce::AudioPluginInstance>& instance)
        {
            const auto what = "cannot load plug-in " + bundle.getFullPathName() + ": ";

            if (! bundle.exists())
                return juce::Result::fail (what + "no such file or folder");

            juce::VST3PluginFormat format;

            if (! format.fileMightContainThisPluginType (bundle.getFullPathName()))
                return juce::Result::fail (what + "not a .vst3 bundle");

            juce::OwnedArray<juce::PluginDescription> types;
            format.findAllTypesForFile (types, bundle.getFullPathName());

            if (types.isEmpty())
                return juce::Result::fail (what + "the module does not load or offers no audio effect");

            juce::String error;
            instance = format.createInstanceFromDescription (*types.getFirst(), sampleRate, blockSize, error);

            if (instance == nullptr)
                return juce::Result::fail (what + (error.isNotEmpty() ? error : juce::String ("instantiation failed")));

            return juce::Result::ok();
        }

        juce::AudioProcessorParameter* findByVst3Number (juce::AudioPluginInstance& instance, juce::uint32 number)
        {
            // JUCE's VST3 host names each parameter by its VST3 number in decimal.
            for (auto* p : instance.getParameters())
                if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (p))
                    if (hosted->getParameterID() == juce::String (number))
                        return p;

            return nullptr;
        }

        // Takes ownership of stream. On success the writer owns it and releases it when the writer
        // is destroyed at return, so the file is finished by then. When no writer can be made, the
        // stream is deleted here, so the caller must not use it after the call.
        juce::Result writeFloatWav (juce::OutputStream* stream, const juce::AudioBuffer<float>& audio, double sampleRate)
        {
            juce::WavAudioFormat wav;
            // With WavAudioFormat, 32 bits per sample means floating-point samples; no metadata is
            // written and the quality index is 0.
            std::unique_ptr<juce::AudioFormatWriter> writer (
                wav.createWriterFor (stream, sampleRate, (unsigned int) audio.getNumChannels(), 32, {}, 0));

            if (writer == nullptr)
            {
                delete stream;
                return juce::Result::fail ("cannot write a 32-bit float WAV file at this sample rate");
            }

            if (! writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples()))
                return juce::Result::fail ("writing the audio failed");

            return juce::Result::ok();
        }
    }

    juce::Result renderOffline (const RenderOptions& options)
    {
        // Check the destination first, so a doomed run costs nothing.
        const auto& target = options.output;

        if (target.isDirectory())
            return juce::Result::fail ("cannot write " + target.getFullPathName() + ": it is a folder");

        if (! target.getParentDirectory().isDirectory())
            return juce::Result::fail ("cannot write " + target.getFullPathName() + ": the folder does not exist");

        // The temporary file sits in the target's own folder. If any later step returns early, the
        // TemporaryFile is destroyed and its file removed, leaving the target as it was.
        juce::TemporaryFile temp (target, juce::TemporaryFile::useHiddenFile);
        // Declared after temp so that on an early return the stream is destroyed, closing the
        // file, before temp removes it.
        auto stream = std::make_unique<juce::FileOutputStream> (temp.getFile());

        if (! stream->openedOk())
            return juce::Result::fail ("cannot write " + target.getFullPathName() + ": "
                                       + stream->getStatus().getErrorMessage());

        juce::AudioBuffer<float> input;
        double sampleRate = 0.0;

        // The input is read before the plug-in loads because its sample rate is the rate the
        // plug-in is created and prepared at.
        if (auto r = readInput (options.input, input, sampleRate); r.failed())
            return r;

        std::vector<ParameterSetting> settings;

        // Settings are checked against the processor's own table before the bundle is loaded, so a
        // mistyped ID or value fails without starting the plug-in.
        if (auto r = resolveSettings (options.settings, settings); r.failed())
            return r;

        std::unique_ptr<juce::AudioPluginInstance> plugin;

        if (auto r = loadPlugin (options.plugin, sampleRate, options.blockSize, plugin); r.failed())
            return r;

        // readInput admits only one or two channels, so anything that is not mono is stereo. Input
        // and output share the layout, so the output keeps the input's channel count.
        const auto channels = input.getNumChannels() == 1 ? juce::AudioChannelSet::mono()
                                                          : juce::AudioChannelSet::stereo();
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (channels);
        layout.outputBuses.add (channels);

        if (! plugin->setBusesLayout (layout))
            return juce::Result::fail ("the plug-in does not accept " + channels.getDescription() + " audio");

        // Set before preparing, so the settings are in force from the first sample rather
        // than ramped in over the first block.
        for (const auto& s : settings)
        {
            // Matched by the VST3 number derived from the ID. A setting whose ID resolved still
            // fails here if the loaded plug-in has no parameter with that number.
            auto* param = findByVst3Number (*plugin, s.vst3ParamId);

            if (param == nullptr)
                return juce::Result::fail ("the plug-in has no parameter '" + s.id + "'");

            param->setValue (s.normalised);
        }

        // Non-realtime mode is set before prepareToPlay so it is already in effect when the
        // plug-in is prepared.
        plugin->setNonRealtime (true);
        plugin->prepareToPlay (sampleRate, options.blockSize);

        // The tail rounds up to whole samples: 0.25 s at 48000 Hz gives 12000 and 0.1 s at 44100
        // Hz gives 4410. The buffer holds the input followed by that many zeroed samples, which
        // the plug-in processes too.
        const auto tail = (int) std::ceil (options.tailSeconds * sampleRate);
        juce::AudioBuffer<float> audio (input.getNumChannels(), input.getNumSamples() + tail);
        audio.clear();

        for (int ch = 0; ch < input.getNumChannels(); ++ch)
            audio.copyFrom (ch, 0, input, ch, 0, input.getNumSamples());

        juce::MidiBuffer midi;

        // Each block is a view into audio at offset start, so processBlock writes its output in
        // place. The last block is shorter when the length is not a multiple of the block size:
        // 96000 samples at 512 gives 187 full blocks and one of 256. The MIDI buffer stays empty
        // throughout.
        for (int start = 0; start < audio.getNumSamples(); start += options.blockSize)
        {
            const auto n = juce::jmin (options.blockSize, audio.getNumSamples() - start);
            juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), audio.getNumChannels(), start, n);
            plugin->processBlock (block, midi);
        }

        plugin->releaseResources();

        // release hands the stream to writeFloatWav, which owns it from then on whether it
        // succeeds or fails.
        if (auto r = writeFloatWav (stream.release(), audio, sampleRate); r.failed())
            return juce::Result::fail ("cannot write " + target.getFullPathName() + ": " + r.getErrorMessage());

        // The target is replaced only here, once the writer is gone and the temporary file is
        // complete.
        if (! temp.overwriteTargetFileWithTemporary())
            return juce::Result::fail ("cannot write " + target.getFullPathName() + ": renaming the finished file failed");

        return juce::Result::ok();
    }
}
