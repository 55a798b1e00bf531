#include "engine/ChainArithmetic.h"
#include "engine/PairedChains.h"
#include "engine/PluginProcessor.h"
#include "engine/StageWavefront.h"

#include <cmath>

using chainarithmetic::crossfade;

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

        const auto start = controlBlockSize * j;
        const auto end = std::min (controlBlockSize * (j + 1), numSamples);

        // With feedback, every stage's input at one sample depends on the last
        // stage's output at the sample before, so the chain is one long loop that
        // has to be closed sample by sample, as fast as the stages' latency
        // allows; in stereo the two channels' loops can at least run side by
        // side. Without feedback the stages can run one after another over the
        // whole sub-block.
        if (sampleBySample.load (std::memory_order_relaxed))
            processSamples (left, right, start, end);
        else if (feedbackGain == 0.0)
            processStagewise (left, right, start, end);
        else if (left != nullptr && right != nullptr)
            processSamplePairs (left, right, start, end);
        else
            processSamples (left, right, start, end);
    }
}

void TarvenceAudioProcessor::setSampleBySample (bool shouldRunSampleBySample) noexcept
{
    sampleBySample.store (shouldRunSampleBySample, std::memory_order_relaxed);
}

void TarvenceAudioProcessor::processSamples (float* left, float* right, int start, int end)
{
    const Coeffs* coeffsL = bandMode ? bandCoeffsLeft.data() : &coeffsLeft;
    const Coeffs* coeffsR = bandMode ? bandCoeffsRight.data() : &coeffsRight;
    const auto stride = bandMode ? 1 : 0;

    for (auto i = start; i < end; ++i)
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

        pushOutputFrame (sum, count);
    }
}

void TarvenceAudioProcessor::processStagewise (float* left, float* right, int start, int end)
{
    // Without channels there is nothing to run but the crossfade's frame count.
    if (left == nullptr)
    {
        processSamples (left, right, start, end);
        return;
    }

    const auto numSamples = end - start;
    const auto numChannels = right != nullptr ? 2 : 1;
    const auto n = stageCount;
    const auto p = previousStageCount;
    const auto stride = bandMode ? 1 : 0;

    float* const inputs[2] = { left + start, right != nullptr ? right + start : nullptr };

    stagewavefront::Channel channels[2]{
        { stagesLeft.data(), bandMode ? bandCoeffsLeft.data() : &coeffsLeft, stride, nullptr, nullptr,
          &workspaces.get()[0] },
        { stagesRight.data(), bandMode ? bandCoeffsRight.data() : &coeffsRight, stride, nullptr, nullptr,
          &workspaces.get()[1] },
    };

    enum class Signal
    {
        input,
        previousTap,
        currentTap
    };

    auto bufferOf = [&] (int c, Signal s) -> float*
    {
        if (s == Signal::input)
            return inputs[c];

        return s == Signal::previousTap ? workspaces.get()[c].tapPrevious : workspaces.get()[c].tapCurrent;
    };

    auto run = [&] (int first, int last, Signal from, Signal to, int length)
    {
        for (int c = 0; c < numChannels; ++c)
        {
            channels[c].input = bufferOf (c, from);
            channels[c].output = bufferOf (c, to);
        }

        stagewavefront::runStages (channels, numChannels, first, last, length);
    };

    // The sample loop runs max (n, p) stages while the crossfade lasts and n
    // after it, tapping the old count's output after p stages and the new one's
    // after n. Here the chain is cut at the two taps: the shorter stretch feeds
    // the longer one, and stages beyond a shrunken count run only for the frames
    // that still fade, so that they stop exactly where the sample loop stops them.
    const auto fadingSamples = std::min (numSamples, crossfadeLength - stageFade);

    if (fadingSamples <= 0)
    {
        run (0, n, Signal::input, Signal::currentTap, numSamples);
    }
    else if (p < n)
    {
        run (0, p, Signal::input, Signal::previousTap, numSamples);
        run (p, n, Signal::previousTap, Signal::currentTap, numSamples);
    }
    else
    {
        run (0, n, Signal::input, Signal::currentTap, numSamples);
        run (n, p, Signal::currentTap, Signal::previousTap, fadingSamples);
    }

    float* const feedbackStates[2] = { &feedbackStateLeft, &feedbackStateRight };

    for (int i = 0; i < numSamples; ++i)
    {
        const auto fading = stageFade < crossfadeLength;
        auto sum = 0.0f;

        for (int c = 0; c < numChannels; ++c)
        {
            const auto& ws = workspaces.get()[c];
            const auto out = fading ? crossfade (ws.tapPrevious[i], ws.tapCurrent[i], stageFade) : ws.tapCurrent[i];
            *feedbackStates[c] = out;
            inputs[c][i] = mixDryWet (inputs[c][i], out);
            sum += inputs[c][i];
        }

        if (fading)
            ++stageFade;

        pushOutputFrame (sum, numChannels);
    }
}

void TarvenceAudioProcessor::processSamplePairs (float* left, float* right, int start, int end)
{
    jassert (left != nullptr && right != nullptr && feedbackGain != 0.0 && end - start <= controlBlockSize);

    auto& workspace = *pairedWorkspace;
    const auto numSamples = end - start;

    // The most stages any sample of the run goes through: the fade only ends within it.
    const auto count = std::max (stageCount, stageFade < crossfadeLength ? previousStageCount : 0);

    pairedchains::load (workspace, stagesLeft.data(), stagesRight.data(),
                        bandMode ? bandCoeffsLeft.data() : &coeffsLeft,
                        bandMode ? bandCoeffsRight.data() : &coeffsRight, bandMode ? 1 : 0, count);

    pairedchains::runChains (workspace, { { left + start, right + start },
                                          { &feedbackStateLeft, &feedbackStateRight },
                                          feedbackGain,
                                          stageCount,
                                          previousStageCount,
                                          stageFade,
                                          numSamples });

    pairedchains::store (workspace, stagesLeft.data(), stagesRight.data(), count);

    // Normalising and mixing feed nothing back, so they follow the whole run.
    for (int i = 0; i < numSamples; ++i)
    {
        auto& l = left[start + i];
        auto& r = right[start + i];
        l = mixDryWet (l, (float) ((double) workspace.wet[0][i] * feedbackNorm));
        r = mixDryWet (r, (float) ((double) workspace.wet[1][i] * feedbackNorm));

        auto sum = 0.0f; // not l + r: the sample loop's 0 + -0 gives +0
        sum += l;
        sum += r;

        if (stageFade < crossfadeLength)
            ++stageFade;

        pushOutputFrame (sum, 2);
    }
}

float TarvenceAudioProcessor::mixDryWet (float dry, float wet) const
{
    if (wetMix >= 1.0)
        return wet;

    return (float) ((1.0 - wetMix) * (double) dry + wetMix * (double) wet);
}

void TarvenceAudioProcessor::pushOutputFrame (float sum, int count)
{
    if (count > 0)
    {
        const auto mono = sum / (float) count;
        pushScopeSample (mono);
        pushSpectrumSample (mono);
    }
}

//==============================================================================
float TarvenceAudioProcessor::processSample (std::vector<AllpassStage>& stages, const Coeffs* coeffs, int coeffStride,
                                             float& feedbackState, float x)
{
    const auto chainInput = feedbackGain != 0.0 ? chainarithmetic::feedbackInput (x, feedbackState, feedbackGain) : x;
    auto out = processChain (stages, coeffs, coeffStride, chainInput);
    feedbackState = out;

    if (feedbackGain != 0.0)
        out = (float) ((double) out * feedbackNorm);

    return mixDryWet (x, out);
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

    return fading ? crossfade (tapPrevious, tapCurrent, stageFade) : tapCurrent;
}
