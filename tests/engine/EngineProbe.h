/*
 * Gives tests direct access to a TarvenceAudioProcessor's private bookkeeping: stage counts and
 * crossfade position, band mode, feedback gain and states, the smoothed knobs, the coefficient
 * sets and each channel's allpass stages. It holds a reference rather than a copy, so it must not
 * outlive the processor it reads. The stage accessors and setSampleRate also let a test write into
 * that processor.
 */
#pragma once

#include "engine/PluginProcessor.h"

#include <vector>

// Read access to the engine's inner state, so tests can check the chain's
// bookkeeping directly instead of inferring it from audio alone.
struct EngineProbe
{
    // Borrowed, not owned; the probe is usable only while this processor lives.
    TarvenceAudioProcessor& p;

    int stageCount() const { return p.stageCount; }
    int previousStageCount() const { return p.previousStageCount; }
    int stageFade() const { return p.stageFade; }
    bool bandMode() const { return p.bandMode; }
    double feedbackGain() const { return p.feedbackGain; }
    double feedbackNorm() const { return p.feedbackNorm; }
    double wetMix() const { return p.wetMix; }
    float feedbackStateLeft() const { return p.feedbackStateLeft; }
    float feedbackStateRight() const { return p.feedbackStateRight; }
    const TarvenceAudioProcessor::Knobs& knobs() const { return p.knobs; }
    const TarvenceAudioProcessor::Coeffs& coeffsLeft() const { return p.coeffsLeft; }
    const TarvenceAudioProcessor::Coeffs& coeffsRight() const { return p.coeffsRight; }
    const std::vector<TarvenceAudioProcessor::Coeffs>& bandLeft() const { return p.bandCoeffsLeft; }
    const std::vector<TarvenceAudioProcessor::Coeffs>& bandRight() const { return p.bandCoeffsRight; }
    std::vector<TarvenceAudioProcessor::AllpassStage>& stagesLeft() { return p.stagesLeft; }
    std::vector<TarvenceAudioProcessor::AllpassStage>& stagesRight() { return p.stagesRight; }
    // Only stores the rate; nothing here recomputes coefficients from it.
    void setSampleRate (double rate) { p.sampleRate = rate; }
};
