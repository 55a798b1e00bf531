#pragma once

#include "engine/PluginProcessor.h"

// Runs both channels' chains through a run of samples with feedback, stage i of
// the left chain beside stage i of the right one in the two lanes of a vector.
//
// With feedback each chain is one loop closed sample by sample: no stage can
// start before the one before it has finished, so a channel runs at the latency
// of one stage times the stage count, however much else the machine could do
// meanwhile. The two channels share nothing within a sample but the stage
// counts and the crossfade's position, so the right chain can go through the
// same latency at the same time for nothing.
//
// Each lane's arithmetic is the sample loop's, operation for operation: double
// inside a stage, rounded to float between stages, nothing fused and nothing
// reordered; the file is compiled without floating-point contraction. The
// output is therefore bit-identical to running the channels one after another.
namespace pairedchains
{
    using Coeffs = TarvenceAudioProcessor::Coeffs;
    using Stage = TarvenceAudioProcessor::AllpassStage;

    /** A working copy of both chains, the two channels' values of a stage side by side. */
    struct alignas (64) Workspace
    {
        // Stage m's left value at [2 m], its right one at [2 m + 1].
        double ic1eq[2 * TarvenceAudioProcessor::maxStages];
        double ic2eq[2 * TarvenceAudioProcessor::maxStages];
        double a1[2 * TarvenceAudioProcessor::maxStages];
        double a2[2 * TarvenceAudioProcessor::maxStages];
        double a3[2 * TarvenceAudioProcessor::maxStages];
        double twoK[2 * TarvenceAudioProcessor::maxStages];

        // Each channel's chain output, after the crossfade and before normalising.
        float wet[2][TarvenceAudioProcessor::controlBlockSize];
    };

    /** One run of both channels: everything the chains read and the feedback states they leave. */
    struct Run
    {
        const float* input[2]; // numSamples dry samples per channel
        float* feedbackState[2];
        double feedbackGain; // not 0
        int stageCount;
        int previousStageCount;
        int stageFade; // the crossfade's position at the first sample
        int numSamples; // at most 64
    };

    /** Copies stages [0, count) of both channels and their coefficients into the workspace. */
    void load (Workspace& workspace, const Stage* left, const Stage* right, const Coeffs* coeffsLeft,
               const Coeffs* coeffsRight, int coeffStride, int count);

    /** Copies the states of stages [0, count) back out of the workspace. */
    void store (const Workspace& workspace, Stage* left, Stage* right, int count);

    /** Runs both loaded chains over a run, filling workspace.wet and the feedback states. */
    void runChains (Workspace& workspace, const Run& run);

    /** The name of the vector unit runChains uses on this machine, e.g. "AVX3". */
    const char* targetName();
} // namespace pairedchains
