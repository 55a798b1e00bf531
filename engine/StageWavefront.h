#pragma once

#include "engine/PluginProcessor.h"

// Runs a stretch of the allpass chain over a short run of samples stage by
// stage instead of sample by sample. One vector lane holds one stage, and the
// lanes are skewed by one sample each (lane k works on stage first + k at sample
// t - k), so every lane has its input from the lane before it one step earlier
// and a whole vector of stages moves at once. Many such vectors, for the later
// stages and for both channels, are independent of each other within a step,
// which keeps the machine busy instead of waiting on one stage after another.
//
// The arithmetic of each stage is the sample loop's, operation for operation:
// double inside a stage, rounded to float between stages, nothing fused and
// nothing reordered. The file is compiled without floating-point contraction so
// that no multiply-add is fused behind our back. The output is therefore
// bit-identical to running the stages one sample at a time.
//
// Only valid while nothing feeds a stage's output back to an earlier stage
// within the run: the caller uses it for control sub-blocks without feedback.
namespace stagewavefront
{
    /** The widest vector used, in doubles; wider units are capped to it. */
    constexpr int maxLanes = 8;

    constexpr int capacity = TarvenceAudioProcessor::maxStages + maxLanes;

    /** One channel's working copy of a stretch of stages, one array per field. */
    struct alignas (64) Workspace
    {
        double ic1eq[capacity];
        double ic2eq[capacity];
        double a1[capacity];
        double a2[capacity];
        double a3[capacity];
        double twoK[capacity];
        double output[capacity]; // each lane's output from the step it last ran

        // The chain's two taps for a sub-block, filled by the caller's runs.
        float tapPrevious[TarvenceAudioProcessor::controlBlockSize];
        float tapCurrent[TarvenceAudioProcessor::controlBlockSize];
    };

    /** One channel's part in a run. */
    struct Channel
    {
        TarvenceAudioProcessor::AllpassStage* stages; // the whole chain; the run touches [first, last)
        const TarvenceAudioProcessor::Coeffs* coeffs; // stage i uses coeffs[i * coeffStride]
        int coeffStride;
        const float* input; // numSamples signals entering stage first
        float* output; // numSamples signals leaving stage last - 1; may not alias input
        Workspace* workspace;
    };

    /** Runs stages [first, last) of every channel over numSamples (at most 64) samples.
        An empty stretch copies the input to the output.
    */
    void runStages (const Channel* channels, int numChannels, int first, int last, int numSamples);

    /** The name of the vector unit runStages uses on this machine, e.g. "AVX3". */
    const char* targetName();

    /** The number of stages runStages moves in one vector on this machine. */
    int laneCount();
} // namespace stagewavefront
