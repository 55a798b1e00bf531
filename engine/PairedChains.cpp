// Compiled once per vector unit by Highway's foreach_target; the run picks the
// widest unit the machine has when it is first called.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "engine/PairedChains.cpp"
#include <hwy/foreach_target.h> // IWYU pragma: keep

#include <hwy/highway.h>

#include "engine/ChainArithmetic.h"
#include "engine/PairedChains.h"

#include <algorithm>
#include <cmath>

HWY_BEFORE_NAMESPACE();

namespace pairedchains
{
    namespace HWY_NAMESPACE
    {
        namespace hn = hwy::HWY_NAMESPACE;

        // Two lanes, one per channel; the plain fallback unit has only one, and
        // runs the channels as two one-lane vectors instead.
        using D = hn::CappedTag<double, 2>;
        using V = hn::Vec<D>;
        constexpr int lanes = (int) hn::MaxLanes (D());
        constexpr int groups = 2 / lanes;

        /** Rounds every lane to float and back, as the sample loop's cast to float does. */
        HWY_INLINE V roundThroughFloat (D d, V v)
        {
#if HWY_TARGET == HWY_EMU128 || HWY_TARGET == HWY_SCALAR
            // These targets' narrowing saturates at the largest float where a cast
            // gives infinity, so they take the cast itself.
            HWY_ALIGN double values[lanes];
            hn::Store (v, d, values);
            for (auto& x : values)
                x = (double) (float) x;
            return hn::Load (d, values);
#else
            return hn::PromoteTo (d, hn::DemoteTo (hn::Rebind<float, D>(), v));
#endif
        }

        /** One stage of both channels (or of one, with one lane), as processChain runs it. */
        HWY_INLINE V runStage (D d, Workspace& w, size_t at, V v)
        {
            const auto s1 = hn::Load (d, w.ic1eq + at);
            const auto s2 = hn::Load (d, w.ic2eq + at);
            const auto a2 = hn::Load (d, w.a2 + at);
            const auto two = hn::Set (d, 2.0);

            const auto diff = hn::Sub (v, s2);
            const auto bp = hn::Add (hn::Mul (hn::Load (d, w.a1 + at), s1), hn::Mul (a2, diff));
            const auto lp = hn::Add (hn::Add (s2, hn::Mul (a2, s1)), hn::Mul (hn::Load (d, w.a3 + at), diff));
            hn::Store (hn::Sub (hn::Mul (two, bp), s1), d, w.ic1eq + at);
            hn::Store (hn::Sub (hn::Mul (two, lp), s2), d, w.ic2eq + at);
            return roundThroughFloat (d, hn::Sub (v, hn::Mul (hn::Load (d, w.twoK + at), bp)));
        }

        void RunChains (Workspace& w, const Run& run)
        {
            const D d;
            const auto n = run.stageCount;
            const auto p = run.previousStageCount;
            auto fade = run.stageFade;

            HWY_ALIGN double signals[2];
            HWY_ALIGN double nearTaps[2];

            for (int i = 0; i < run.numSamples; ++i)
            {
                const auto fading = fade < TarvenceAudioProcessor::crossfadeLength;

                // The sample loop runs max (n, p) stages while the fade lasts and n
                // after it, tapping after p stages and after n. Cutting the run at
                // the nearer tap gives the same taps without a test in the stage loop.
                const auto nearTap = fading ? std::min (n, p) : n;
                const auto farTap = fading ? std::max (n, p) : n;

                for (int c = 0; c < 2; ++c)
                    signals[c] = (double) chainarithmetic::feedbackInput (run.input[c][i], *run.feedbackState[c],
                                                                          run.feedbackGain);

                V v[groups];
                for (int g = 0; g < groups; ++g)
                    v[g] = hn::Load (d, signals + g * lanes);

                for (int k = 0; k < nearTap; ++k)
                    for (int g = 0; g < groups; ++g)
                        v[g] = runStage (d, w, (size_t) (2 * k + g * lanes), v[g]);

                for (int g = 0; g < groups; ++g)
                    hn::Store (v[g], d, nearTaps + g * lanes);

                for (int k = nearTap; k < farTap; ++k)
                    for (int g = 0; g < groups; ++g)
                        v[g] = runStage (d, w, (size_t) (2 * k + g * lanes), v[g]);

                for (int g = 0; g < groups; ++g)
                    hn::Store (v[g], d, signals + g * lanes);

                for (int c = 0; c < 2; ++c)
                {
                    // The taps after p stages and after n, whichever of them came first.
                    const auto nearSignal = (float) nearTaps[c];
                    const auto farSignal = (float) signals[c];
                    const auto previous = n <= p ? farSignal : nearSignal;
                    const auto current = n <= p ? nearSignal : farSignal;
                    const auto out = fading ? chainarithmetic::crossfade (previous, current, fade) : current;

                    *run.feedbackState[c] = out;
                    w.wet[c][i] = out;
                }

                if (fading)
                    ++fade;
            }
        }

        const char* TargetName() { return hwy::TargetName (HWY_TARGET); }
    } // namespace HWY_NAMESPACE
} // namespace pairedchains

HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace pairedchains
{
    HWY_EXPORT (RunChains);
    HWY_EXPORT (TargetName);

    void load (Workspace& w, const Stage* left, const Stage* right, const Coeffs* coeffsLeft, const Coeffs* coeffsRight,
               int coeffStride, int count)
    {
        for (int m = 0; m < count; ++m)
        {
            const Stage* stages[2] = { left + m, right + m };
            const Coeffs* coeffs[2] = { coeffsLeft + m * coeffStride, coeffsRight + m * coeffStride };

            for (int c = 0; c < 2; ++c)
            {
                const auto at = 2 * m + c;
                w.ic1eq[at] = stages[c]->ic1eq;
                w.ic2eq[at] = stages[c]->ic2eq;
                w.a1[at] = coeffs[c]->a1;
                w.a2[at] = coeffs[c]->a2;
                w.a3[at] = coeffs[c]->a3;
                w.twoK[at] = 2.0 * coeffs[c]->k;
            }
        }
    }

    void store (const Workspace& w, Stage* left, Stage* right, int count)
    {
        for (int m = 0; m < count; ++m)
        {
            left[m] = { w.ic1eq[2 * m], w.ic2eq[2 * m] };
            right[m] = { w.ic1eq[2 * m + 1], w.ic2eq[2 * m + 1] };
        }
    }

    void runChains (Workspace& workspace, const Run& run) { HWY_DYNAMIC_DISPATCH (RunChains) (workspace, run); }

    const char* targetName() { return HWY_DYNAMIC_DISPATCH (TargetName)(); }
} // namespace pairedchains
#endif
