#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <utility>
#include <vector>

namespace editorui
{

//==============================================================================
/**
    The editor's own model of the allpass chain, rebuilt from the parameter values
    whenever it is asked. It never reads the engine's filter state: it uses the
    cookbook allpass biquad and ignores Spread, which is close enough to show how
    long the chain holds sound back.
*/

/** One second-order allpass section, normalised so that a0 = 1. */
struct Stage
{
    double b0 = 0.0;
    double b1 = 0.0;
    double b2 = 0.0;
    double a1 = 0.0;
    double a2 = 0.0;

    /** Group delay in samples at w radians per sample. */
    double delaySamples (double w) const;
};

/** The whole modelled chain. In uniform mode the stage list is empty and every
    stage is the one section centred on `frequency`; in band mode the list holds
    exactly `stages` sections. */
struct ChainSettings
{
    int stages = 0;
    double frequency = 1000.0;
    double q = 0.5;
    double sampleRate = 48000.0;
    double bandLow = 1000.0;
    double bandHigh = 1000.0;
    std::vector<Stage> stageList;
};

//==============================================================================
/** The first ranged parameter with this ID (exact, case-sensitive), or null. */
juce::RangedAudioParameter* findParameter (juce::AudioProcessor& processor, const juce::String& id);

/** The maximum stage count that "range" selects: 32, 64, 128 or 256. */
int rangeOf (juce::AudioProcessor& processor);

/** The chain for the parameters' current values. "width" and "range" are looked up
    on every call; the other three are passed in by the caller, which found them once. */
ChainSettings settingsOf (juce::AudioProcessor& processor,
                          juce::RangedAudioParameter* amount,
                          juce::RangedAudioParameter* frequency,
                          juce::RangedAudioParameter* pinch);

/** The cookbook allpass section centred on f. */
Stage makeStage (double f, double q, double sampleRate);

/** Group delay of the whole chain in milliseconds at f; `uniform` is the section
    that makeStage builds from the settings' centre, q and rate. */
double chainDelayMs (const ChainSettings& settings, const Stage& uniform, double f);

/** The peak group delay as the header shows it: a value text and a unit text,
    e.g. ("50", "ms") or ("13.04", "s"). */
std::pair<juce::String, juce::String> peakDelayText (juce::AudioProcessor& processor,
                                                     juce::RangedAudioParameter* amount,
                                                     juce::RangedAudioParameter* frequency,
                                                     juce::RangedAudioParameter* pinch);

/** The value and unit texts for a peak delay in milliseconds. */
std::pair<juce::String, juce::String> delayText (double peakMs);

} // namespace editorui
