#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>
#include <vector>

namespace stagewavefront
{
    struct Workspace;
}

namespace pairedchains
{
    struct Workspace;
}

//==============================================================================
/**
    The MOSSGRIVE ex processor: a chain of up to 256 second-order allpass
    stages per channel, with a stage-count crossfade, feedback around the whole
    chain and a dry/wet mix.

    Everything the audio path touches is sized in the constructor; processBlock
    never allocates and takes no lock of its own.
*/
class TarvenceAudioProcessor final : public juce::AudioProcessor
{
public:
    //==============================================================================
    /** One set of knob values, in the engine's own units. */
    struct Knobs
    {
        double frequency = 0.0; // 0..1, the parameter's real value
        double pinch = 0.0;     // 0..1
        double feedback = 0.0;  // -1..1
        double spread = 0.0;    // 0..1
        double mix = 0.0;       // 0..1
        double width = 0.0;     // octaves, 0..10
    };

    /** The coefficients of one stage. The defaults pass a zeroed stage's input unchanged. */
    struct Coeffs
    {
        double a1 = 1.0;
        double a2 = 0.0;
        double a3 = 0.0;
        double k = 2.0;
    };

    /** The two integrator states of one stage. */
    struct AllpassStage
    {
        double ic1eq = 0.0;
        double ic2eq = 0.0;
    };

    static constexpr int maxStages = 256;
    static constexpr int controlBlockSize = 64;
    static constexpr int crossfadeLength = 64;
    static constexpr int spectrumSize = 4096;
    static constexpr int scopeSize = 1024;
    static constexpr int scopeDecimationFactor = 12;

    //==============================================================================
    TarvenceAudioProcessor();
    ~TarvenceAudioProcessor() override;

    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    //==============================================================================
    /** The stage count the parameters ask for. */
    int targetStages() const;

    /** Puts a new stage count in force; a changed count starts a 64-frame crossfade. */
    void setStageCount (int n);

    /** Recomputes every coefficient, the mode and the gains from one set of knobs. */
    void updateCoefficients (const Knobs& knobs);

    /** The band-mode part of updateCoefficients, skipped when its cache key is unchanged. */
    void updateBand (const Knobs& knobs, double f0, double q);

    /** One sample of one channel through feedback, chain, normalisation and mix. */
    float processSample (std::vector<AllpassStage>& stages, const Coeffs* coeffs, int coeffStride,
                         float& feedbackState, float x);

    /** One sample through the stages, crossfading between the old and the new count. */
    float processChain (std::vector<AllpassStage>& stages, const Coeffs* coeffs, int coeffStride, float x);

    /** Makes every sub-block run through the plain sample loop, one channel
        after the other, instead of stage by stage without feedback or both
        channels side by side with it. The output is bit-identical either way;
        this is here so that tests and benchmarks can hold the fast paths
        against the plain one.
    */
    void setSampleBySample (bool shouldRunSampleBySample) noexcept;

    //==============================================================================
    /** The scope ring's 1-in-12 step for one mono output frame. */
    void pushScopeSample (float x);

    /** Fills destination[0..4095] with the newest mono output, oldest first. Lock-free. */
    void copySpectrumInput (float* destination) const;

    /** Fills destination[0..count-1] with the newest scope entries, oldest first. */
    void copyOutputScope (float* destination, int count) const;

    //==============================================================================
    juce::AudioProcessorValueTreeState apvts;

private:
    friend struct EngineProbe; // lets the tests look at the engine's inner state

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();
    Knobs readKnobTargets() const;
    void pushSpectrumSample (float x);

    void processSamples (float* left, float* right, int start, int end);
    void processStagewise (float* left, float* right, int start, int end);
    void processSamplePairs (float* left, float* right, int start, int end);
    float mixDryWet (float dry, float wet) const;
    void pushOutputFrame (float sum, int count);

    //==============================================================================
    std::atomic<float>* amountParam = nullptr;
    std::atomic<float>* frequencyParam = nullptr;
    std::atomic<float>* pinchParam = nullptr;
    std::atomic<float>* rangeParam = nullptr;
    std::atomic<float>* feedbackParam = nullptr;
    std::atomic<float>* spreadParam = nullptr;
    std::atomic<float>* mixParam = nullptr;
    std::atomic<float>* widthParam = nullptr;

    std::vector<AllpassStage> stagesLeft, stagesRight;

    Knobs knobs { 0.333333343267441, 0.0, 0.0, 0.0, 1.0, 0.0 };

    int stageCount = 0;
    int previousStageCount = 0;
    int stageFade = crossfadeLength;

    double sampleRate = 48000.0;

    Coeffs coeffsLeft, coeffsRight;
    std::vector<Coeffs> bandCoeffsLeft, bandCoeffsRight;
    bool bandMode = false;

    double lastBandFrequency = -1.0, lastBandPinch = -1.0, lastBandSpread = -1.0, lastBandWidth = -1.0;
    int lastBandStages = -1, lastBandFadeStages = -1;

    double feedbackGain = 0.0;
    double feedbackNorm = 1.0;
    double wetMix = 1.0;

    float feedbackStateLeft = 0.0f, feedbackStateRight = 0.0f;

    // Each ring entry is shared with a reader on another thread without a lock; relaxed
    // atomics make that sharing defined at the cost of a plain load or store on x86.
    std::atomic<float> outputScope[scopeSize] {};
    std::atomic<int> scopeWritePos { 0 };
    int scopeDecimation = 0;

    std::atomic<float> spectrumInput[spectrumSize] {};
    std::atomic<int> spectrumWritePos { 0 };

    std::unique_ptr<stagewavefront::Workspace[]> workspaces; // left and right
    std::unique_ptr<pairedchains::Workspace> pairedWorkspace;
    std::atomic<bool> sampleBySample{ false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TarvenceAudioProcessor)
};
