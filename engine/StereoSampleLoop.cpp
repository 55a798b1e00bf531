#include "engine/PluginProcessor.h"

#include <algorithm>
#include <cmath>

// With feedback each channel's chain is one long loop closed sample by sample:
// a stage cannot start before the stage before it has finished, so one channel
// runs at the latency of a stage times the stage count, however fast the
// machine could otherwise go. The two channels share nothing inside a frame
// but the stage counts and the crossfade position, so here both chains go
// through their stages side by side and the machine works on the right
// channel's stage while the left one's result is still on its way.
//
// Each channel's arithmetic is processSample's, operation for operation and in
// the same order; this file, like that one, is compiled without floating-point
// contraction. Only the order in which the two channels' independent work is
// written down differs, so the output is bit-identical to the plain loop.
namespace
{
    using Coeffs = TarvenceAudioProcessor::Coeffs;
    using Stage = TarvenceAudioProcessor::AllpassStage;

    /** One stage of one channel, as processChain runs it. */
    inline float runStage (const Coeffs& c, Stage& stage, float signal)
    {
        const auto v = (double) signal;
        const auto d = v - stage.ic2eq;
        const auto bp = c.a1 * stage.ic1eq + c.a2 * d;
        const auto lp = stage.ic2eq + c.a2 * stage.ic1eq + c.a3 * d;
        stage.ic1eq = 2.0 * bp - stage.ic1eq;
        stage.ic2eq = 2.0 * lp - stage.ic2eq;
        return (float) (v - 2.0 * c.k * bp);
    }

    /** The chain's input: the dry sample plus the soft-clipped output of the sample before. */
    inline float withFeedback (float x, float feedbackState, double feedbackGain)
    {
        auto s = (double) feedbackState;

        if (std::abs (s) > 1.0)
            s = std::copysign (1.0 + std::tanh (std::abs (s) - 1.0), s);

        return (float) ((double) x + feedbackGain * s);
    }

    inline float crossfade (float from, float to, int position)
    {
        const auto t = (float) position * 0.015625f;
        return from * (1.0f - t) + t * to;
    }
} // namespace

void TarvenceAudioProcessor::processSamplePairs (float* left, float* right, int start, int end)
{
    jassert (left != nullptr && right != nullptr && feedbackGain != 0.0);

    const Coeffs* coeffsL = bandMode ? bandCoeffsLeft.data() : &coeffsLeft;
    const Coeffs* coeffsR = bandMode ? bandCoeffsRight.data() : &coeffsRight;
    const auto stride = bandMode ? 1 : 0;
    auto* stagesL = stagesLeft.data();
    auto* stagesR = stagesRight.data();

    // Both channels always run the same count; it changes between blocks only.
    const auto n = stageCount;
    const auto p = previousStageCount;

    for (auto i = start; i < end; ++i)
    {
        const auto fading = stageFade < crossfadeLength;

        // The sample loop runs max (n, p) stages while the fade lasts and n after
        // it, tapping after p stages and after n. Cutting the run at the nearer
        // tap gives the same taps without a test inside the stage loop.
        const auto nearTap = fading ? std::min (n, p) : n;
        const auto farTap = fading ? std::max (n, p) : n;

        const auto xL = left[i];
        const auto xR = right[i];
        auto sL = withFeedback (xL, feedbackStateLeft, feedbackGain);
        auto sR = withFeedback (xR, feedbackStateRight, feedbackGain);

        for (int k = 0; k < nearTap; ++k)
        {
            sL = runStage (coeffsL[k * stride], stagesL[k], sL);
            sR = runStage (coeffsR[k * stride], stagesR[k], sR);
        }

        const auto nearL = sL;
        const auto nearR = sR;

        for (int k = nearTap; k < farTap; ++k)
        {
            sL = runStage (coeffsL[k * stride], stagesL[k], sL);
            sR = runStage (coeffsR[k * stride], stagesR[k], sR);
        }

        auto outL = sL;
        auto outR = sR;

        if (fading)
        {
            const auto currentIsNear = n <= p;
            outL = currentIsNear ? crossfade (sL, nearL, stageFade) : crossfade (nearL, sL, stageFade);
            outR = currentIsNear ? crossfade (sR, nearR, stageFade) : crossfade (nearR, sR, stageFade);
        }

        feedbackStateLeft = outL;
        feedbackStateRight = outR;

        left[i] = mixDryWet (xL, (float) ((double) outL * feedbackNorm));
        right[i] = mixDryWet (xR, (float) ((double) outR * feedbackNorm));

        auto sum = 0.0f; // not left + right: the plain loop's 0 + -0 is +0
        sum += left[i];
        sum += right[i];

        if (fading)
            ++stageFade;

        pushOutputFrame (sum, 2);
    }
}
