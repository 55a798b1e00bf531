#include "engine/PluginProcessor.h"

#include <cmath>

//==============================================================================
TarvenceAudioProcessor::Knobs TarvenceAudioProcessor::readKnobTargets() const
{
    Knobs k;
    k.frequency = (double) frequencyParam->load();
    k.pinch = (double) pinchParam->load();
    k.feedback = (double) feedbackParam->load() * 0.01;
    k.spread = (double) spreadParam->load() * 0.01;
    k.mix = (double) mixParam->load() * 0.01;
    k.width = (double) widthParam->load();
    return k;
}

void TarvenceAudioProcessor::prepareToPlay (double newSampleRate, int)
{
    sampleRate = newSampleRate;

    std::fill (stagesLeft.begin(), stagesLeft.end(), AllpassStage {});
    std::fill (stagesRight.begin(), stagesRight.end(), AllpassStage {});

    knobs = readKnobTargets();

    lastBandFrequency = lastBandPinch = lastBandSpread = lastBandWidth = -1.0;
    lastBandStages = lastBandFadeStages = -1;

    stageCount = previousStageCount = targetStages();
    stageFade = crossfadeLength;

    feedbackStateLeft = feedbackStateRight = 0.0f;

    updateCoefficients (knobs);

    scopeWritePos.store (0, std::memory_order_release);
    scopeDecimation = 0;
    std::fill (std::begin (outputScope), std::end (outputScope), 0.0f);
}

//==============================================================================
void TarvenceAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    const auto numIn = getTotalNumInputChannels();
    const auto numOut = getTotalNumOutputChannels();
    const auto numSamples = buffer.getNumSamples();

    for (auto ch = numIn; ch < numOut; ++ch)
        buffer.clear (ch, 0, numSamples);

    auto* left = numIn >= 1 ? buffer.getWritePointer (0) : nullptr;
    auto* right = numIn >= 2 ? buffer.getWritePointer (1) : nullptr;

    // A count change takes effect here, before any sample of the block.
    setStageCount (targetStages());

    const auto old = knobs;
    const auto target = readKnobTargets();
    knobs = target;

    const auto numSubBlocks = std::max ((numSamples + controlBlockSize - 1) / controlBlockSize, 1);

    for (int j = 0; j < numSubBlocks; ++j)
    {
        auto subKnobs = target;

        if (j < numSubBlocks - 1)
        {
            const auto t = (double) (j + 1) / (double) numSubBlocks;
            auto ramp = [t] (double from, double to) { return from + (to - from) * t; };
            subKnobs.frequency = ramp (old.frequency, target.frequency);
            subKnobs.pinch = ramp (old.pinch, target.pinch);
            subKnobs.feedback = ramp (old.feedback, target.feedback);
            subKnobs.spread = ramp (old.spread, target.spread);
            subKnobs.mix = ramp (old.mix, target.mix);
            subKnobs.width = ramp (old.width, target.width);
        }

        updateCoefficients (subKnobs);

        const Coeffs* coeffsL = bandMode ? bandCoeffsLeft.data() : &coeffsLeft;
        const Coeffs* coeffsR = bandMode ? bandCoeffsRight.data() : &coeffsRight;
        const auto stride = bandMode ? 1 : 0;

        const auto end = std::min (controlBlockSize * (j + 1), numSamples);

        for (auto i = controlBlockSize * j; i < end; ++i)
        {
            auto sum = 0.0f;
            auto count = 0;

            if (left != nullptr)
            {
                left[i] = processSample (stagesLeft, coeffsL, stride, feedbackStateLeft, left[i]);
                sum += left[i];
                count = 1;
            }

            if (right != nullptr)
            {
                right[i] = processSample (stagesRight, coeffsR, stride, feedbackStateRight, right[i]);
                sum += right[i];
                ++count;
            }

            if (stageFade < crossfadeLength)
                ++stageFade;

            if (count > 0)
            {
                const auto mono = sum / (float) count;
                pushScopeSample (mono);
                pushSpectrumSample (mono);
            }
        }
    }
}

//==============================================================================
float TarvenceAudioProcessor::processSample (std::vector<AllpassStage>& stages, const Coeffs* coeffs, int coeffStride,
                                             float& feedbackState, float x)
{
    auto chainInput = x;

    if (feedbackGain != 0.0)
    {
        // Soft clip: -1..1 passes untouched, larger values bend towards +-2.
        auto s = (double) feedbackState;

        if (std::abs (s) > 1.0)
            s = std::copysign (1.0 + std::tanh (std::abs (s) - 1.0), s);

        chainInput = (float) ((double) x + feedbackGain * s);
    }

    auto out = processChain (stages, coeffs, coeffStride, chainInput);
    feedbackState = out;

    if (feedbackGain != 0.0)
        out = (float) ((double) out * feedbackNorm);

    if (wetMix >= 1.0)
        return out;

    return (float) ((1.0 - wetMix) * (double) x + wetMix * (double) out);
}

float TarvenceAudioProcessor::processChain (std::vector<AllpassStage>& stages, const Coeffs* coeffs, int coeffStride,
                                            float x)
{
    const auto n = stageCount;
    const auto p = previousStageCount;
    const auto fading = stageFade < crossfadeLength;

    auto tapPrevious = p == 0 ? x : 0.0f;
    auto tapCurrent = n == 0 ? x : 0.0f;

    // Both taps come from one running chain, so a shrinking count keeps the
    // stages beyond the new count alive until the crossfade has finished.
    const auto count = std::max (n, fading ? p : 0);

    auto signal = x;
    auto* stage = stages.data();

    for (int i = 0; i < count; ++i, ++stage)
    {
        const auto& c = coeffs[i * coeffStride];
        const auto v = (double) signal;
        const auto d = v - stage->ic2eq;
        const auto bp = c.a1 * stage->ic1eq + c.a2 * d;
        const auto lp = stage->ic2eq + c.a2 * stage->ic1eq + c.a3 * d;
        stage->ic1eq = 2.0 * bp - stage->ic1eq;
        stage->ic2eq = 2.0 * lp - stage->ic2eq;
        signal = (float) (v - 2.0 * c.k * bp);

        if (i == p - 1)
            tapPrevious = signal;

        if (i == n - 1)
            tapCurrent = signal;
    }

    if (! fading)
        return tapCurrent;

    const auto t = (float) stageFade * 0.015625f;
    return tapPrevious * (1.0f - t) + t * tapCurrent;
}
