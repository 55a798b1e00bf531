/*
 * Builds the processor and reports its fixed host-facing facts. The constructor declares stereo
 * input and output buses, builds the parameter tree from createParameterLayout, and caches each
 * parameter's raw atomic value for the audio thread to load. It then sizes both channels' stage
 * and band-coefficient arrays to maxStages and allocates the wavefront and paired workspaces, so
 * the audio path never has to allocate. isBusesLayoutSupported admits mono or stereo, and only
 * with the same layout on input and output.
 */
#include "engine/PairedChains.h"
#include "engine/PluginProcessor.h"
#include "engine/StageWavefront.h"

//==============================================================================
TarvenceAudioProcessor::TarvenceAudioProcessor()
    : AudioProcessor (BusesProperties()
                          .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                          .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      apvts (*this, nullptr, "Tarvence", createParameterLayout())
{
    // These pointers stay valid as long as apvts does; readKnobTargets loads them on every block
    // without a lock.
    amountParam = apvts.getRawParameterValue ("amount");
    frequencyParam = apvts.getRawParameterValue ("frequency");
    pinchParam = apvts.getRawParameterValue ("pinch");
    rangeParam = apvts.getRawParameterValue ("range");
    feedbackParam = apvts.getRawParameterValue ("feedback");
    spreadParam = apvts.getRawParameterValue ("spread");
    mixParam = apvts.getRawParameterValue ("mix");
    widthParam = apvts.getRawParameterValue ("width");

    // Filled to all 256 stages once, so any stage count up to maxStages indexes these without
    // resizing on the audio thread.
    stagesLeft.assign (maxStages, AllpassStage {});
    stagesRight.assign (maxStages, AllpassStage {});
    bandCoeffsLeft.assign (maxStages, Coeffs {});
    bandCoeffsRight.assign (maxStages, Coeffs {});
    // Index 0 serves the left channel and 1 the right, as processStagewise takes them.
    workspaces = std::make_unique<stagewavefront::Workspace[]> (2);
    pairedWorkspace = std::make_unique<pairedchains::Workspace>();
}

TarvenceAudioProcessor::~TarvenceAudioProcessor() = default;

juce::AudioProcessorValueTreeState::ParameterLayout TarvenceAudioProcessor::createParameterLayout()
{
    auto linear = [] (float lo, float hi) { return juce::NormalisableRange<float> (lo, hi); };
    auto floatParam = [] (const char* id, const char* name, juce::NormalisableRange<float> range, float def)
    {
        return std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, 0 }, name, range, def);
    };

    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (floatParam ("amount", "Amount", linear (0.0f, 1.0f), 0.5f));
    // The header's initial Knobs hold this default as a float widened to double,
    // 0.333333343267441.
    layout.add (floatParam ("frequency", "Frequency", linear (0.0f, 1.0f), 1.0f / 3.0f));
    layout.add (floatParam ("pinch", "Pinch", linear (0.0f, 1.0f), 0.0f));
    // Stored as the choice index 0..3; the default, index 0, is "32".
    layout.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { "range", 0 }, "Stage Range",
                                                              juce::StringArray { "32", "64", "128", "256" }, 0));
    // Feedback, spread and mix are percentages; readKnobTargets scales them by 0.01, so feedback
    // becomes -1..1 and the others 0..1.
    layout.add (floatParam ("feedback", "Feedback", linear (-100.0f, 100.0f), 0.0f));
    layout.add (floatParam ("spread", "Spread", linear (0.0f, 100.0f), 0.0f));
    layout.add (floatParam ("mix", "Mix", linear (0.0f, 100.0f), 100.0f));
    layout.add (floatParam ("width", "Width", linear (0.0f, 10.0f), 0.0f));
    return layout;
}

//==============================================================================
const juce::String TarvenceAudioProcessor::getName() const { return "MOSSGRIVE ex"; }

void TarvenceAudioProcessor::releaseResources()
{
    // Everything stays allocated so that a later prepareToPlay allocates nothing.
}

double TarvenceAudioProcessor::getTailLengthSeconds() const { return 2.0; }
bool TarvenceAudioProcessor::acceptsMidi() const { return false; }
bool TarvenceAudioProcessor::producesMidi() const { return false; }
bool TarvenceAudioProcessor::isMidiEffect() const { return false; }
bool TarvenceAudioProcessor::hasEditor() const { return true; }

int TarvenceAudioProcessor::getNumPrograms() { return 1; }
int TarvenceAudioProcessor::getCurrentProgram() { return 0; }
void TarvenceAudioProcessor::setCurrentProgram (int) {}
const juce::String TarvenceAudioProcessor::getProgramName (int) { return {}; }
void TarvenceAudioProcessor::changeProgramName (int, const juce::String&) {}

bool TarvenceAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();

    if (output != juce::AudioChannelSet::mono() && output != juce::AudioChannelSet::stereo())
        return false;

    // Requiring equal sets rejects, for example, mono input with stereo output.
    return layouts.getMainInputChannelSet() == output;
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new TarvenceAudioProcessor();
}
