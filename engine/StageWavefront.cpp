// Compiled once per vector unit by Highway's foreach_target; the run picks the
// widest unit the machine has when it is first called.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "engine/StageWavefront.cpp"
#include <hwy/foreach_target.h> // IWYU pragma: keep

#include <hwy/highway.h>

#include "engine/StageWavefront.h"

#include <algorithm>
#include <cstdint>

HWY_BEFORE_NAMESPACE();

namespace stagewavefront
{
    namespace HWY_NAMESPACE
    {
        namespace hn = hwy::HWY_NAMESPACE;

        using D = hn::CappedTag<double, maxLanes>;
        using V = hn::Vec<D>;
        using Rotation = decltype (hn::SetTableIndices (D(), static_cast<const int64_t*> (nullptr)));

        /** Rounds every lane to float and back, as the sample loop's cast to float does. */
        HWY_INLINE V roundThroughFloat (D d, V v)
        {
#if HWY_TARGET == HWY_EMU128 || HWY_TARGET == HWY_SCALAR
            // These targets' narrowing saturates at the largest float where a cast
            // gives infinity, so they take the cast itself.
            HWY_ALIGN double lanes[maxLanes];
            hn::Store (v, d, lanes);
            for (size_t k = 0; k < hn::Lanes (d); ++k)
                lanes[k] = (double) (float) lanes[k];
            return hn::Load (d, lanes);
#else
            return hn::PromoteTo (d, hn::DemoteTo (hn::Rebind<float, D>(), v));
#endif
        }

        void loadWorkspace (const Channel& c, int first, int count, int padded)
        {
            auto& w = *c.workspace;

            for (int m = 0; m < count; ++m)
            {
                const auto& stage = c.stages[first + m];
                const auto& coeffs = c.coeffs[(first + m) * c.coeffStride];
                w.ic1eq[m] = stage.ic1eq;
                w.ic2eq[m] = stage.ic2eq;
                w.a1[m] = coeffs.a1;
                w.a2[m] = coeffs.a2;
                w.a3[m] = coeffs.a3;
                w.twoK[m] = 2.0 * coeffs.k;
            }

            // Lanes past the last stage pass their input through and stay at rest.
            for (int m = count; m < padded; ++m)
            {
                w.ic1eq[m] = w.ic2eq[m] = 0.0;
                w.a1[m] = 1.0;
                w.a2[m] = w.a3[m] = w.twoK[m] = 0.0;
            }

            std::fill (w.output, w.output + padded, 0.0);
        }

        void storeWorkspace (const Channel& c, int first, int count)
        {
            const auto& w = *c.workspace;

            for (int m = 0; m < count; ++m)
            {
                c.stages[first + m].ic1eq = w.ic1eq[m];
                c.stages[first + m].ic2eq = w.ic2eq[m];
            }
        }

        int floorDiv (int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
        int ceilDiv (int a, int b) { return -floorDiv (-a, b); }

        /** One step of the lanes of one vector; partial when some lanes have no sample. */
        template <bool partial>
        HWY_INLINE void stepVector (D d, Workspace& w, int base, int sampleOfLaneZero, int numSamples, V& carry,
                                    Rotation rotate)
        {
            const auto rotated = hn::TableLookupLanes (hn::Load (d, w.output + base), rotate);
            const auto v = hn::IfThenElse (hn::FirstN (d, 1), carry, rotated);
            carry = rotated;

            const auto s1 = hn::Load (d, w.ic1eq + base);
            const auto s2 = hn::Load (d, w.ic2eq + base);
            const auto a2 = hn::Load (d, w.a2 + base);
            const auto two = hn::Set (d, 2.0);

            const auto diff = hn::Sub (v, s2);
            const auto bp = hn::Add (hn::Mul (hn::Load (d, w.a1 + base), s1), hn::Mul (a2, diff));
            const auto lp = hn::Add (hn::Add (s2, hn::Mul (a2, s1)), hn::Mul (hn::Load (d, w.a3 + base), diff));
            auto next1 = hn::Sub (hn::Mul (two, bp), s1);
            auto next2 = hn::Sub (hn::Mul (two, lp), s2);
            const auto out = roundThroughFloat (d, hn::Sub (v, hn::Mul (hn::Load (d, w.twoK + base), bp)));

            if constexpr (partial)
            {
                // Lanes without a sample keep their stages' states.
                const auto lanes = (int) hn::Lanes (d);
                const auto from = std::max (0, sampleOfLaneZero - numSamples + 1);
                const auto to = std::min (lanes, sampleOfLaneZero + 1);
                const auto live = hn::AndNot (hn::FirstN (d, (size_t) from), hn::FirstN (d, (size_t) to));
                next1 = hn::IfThenElse (live, next1, s1);
                next2 = hn::IfThenElse (live, next2, s2);
            }

            hn::Store (next1, d, w.ic1eq + base);
            hn::Store (next2, d, w.ic2eq + base);
            hn::Store (out, d, w.output + base);
        }

        void RunStages (const Channel* channels, int numChannels, int first, int last, int numSamples)
        {
            const auto count = last - first;

            if (count <= 0)
            {
                for (int c = 0; c < numChannels; ++c)
                    std::copy (channels[c].input, channels[c].input + numSamples, channels[c].output);
                return;
            }

            const D d;
            const auto lanes = (int) hn::Lanes (d);
            const auto numVectors = (count + lanes - 1) / lanes;

            for (int c = 0; c < numChannels; ++c)
                loadWorkspace (channels[c], first, count, numVectors * lanes);

            // Lane k takes lane k - 1's output of the step before: a rotation by one
            // lane, with lane 0 then filled from the vector before (or the input).
            HWY_ALIGN int64_t rotation[maxLanes];
            for (int k = 0; k < lanes; ++k)
                rotation[k] = (k + lanes - 1) % lanes;

            const auto rotate = hn::SetTableIndices (d, rotation);

            // Step s reaches the last stage's sample s - (count - 1).
            const auto numSteps = numSamples + count - 1;

            for (int step = 0; step < numSteps; ++step)
            {
                // The vectors that have a lane on a sample of the run at this step.
                const auto lastVector = std::min (numVectors - 1, step / lanes);
                const auto behind = step - (numSamples + lanes - 2);
                const auto firstVector = behind <= 0 ? 0 : (behind + lanes - 1) / lanes;

                // Between them, the vectors all of whose lanes have one.
                const auto fullFirst = std::max (firstVector, ceilDiv (step - numSamples + 1, lanes));
                const auto fullLast = std::min (lastVector, floorDiv (step - lanes + 1, lanes));

                for (int c = 0; c < numChannels; ++c)
                {
                    auto& w = *channels[c].workspace;

                    auto carry =
                        firstVector == 0
                            ? hn::Set (d, step < numSamples ? (double) channels[c].input[step] : 0.0)
                            : hn::TableLookupLanes (hn::Load (d, w.output + (firstVector - 1) * lanes), rotate);

                    auto j = firstVector;

                    for (; j <= lastVector && j < fullFirst; ++j)
                        stepVector<true> (d, w, j * lanes, step - j * lanes, numSamples, carry, rotate);

                    for (; j <= fullLast; ++j)
                        stepVector<false> (d, w, j * lanes, step - j * lanes, numSamples, carry, rotate);

                    for (; j <= lastVector; ++j)
                        stepVector<true> (d, w, j * lanes, step - j * lanes, numSamples, carry, rotate);

                    const auto sample = step - (count - 1);

                    if (sample >= 0)
                        channels[c].output[sample] = (float) w.output[count - 1];
                }
            }

            for (int c = 0; c < numChannels; ++c)
                storeWorkspace (channels[c], first, count);
        }

        const char* TargetName() { return hwy::TargetName (HWY_TARGET); }

        int LaneCount() { return (int) hn::Lanes (D()); }
    } // namespace HWY_NAMESPACE
} // namespace stagewavefront

HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace stagewavefront
{
    HWY_EXPORT (RunStages);
    HWY_EXPORT (TargetName);
    HWY_EXPORT (LaneCount);

    void runStages (const Channel* channels, int numChannels, int first, int last, int numSamples)
    {
        HWY_DYNAMIC_DISPATCH (RunStages) (channels, numChannels, first, last, numSamples);
    }

    const char* targetName() { return HWY_DYNAMIC_DISPATCH (TargetName)(); }

    int laneCount() { return HWY_DYNAMIC_DISPATCH (LaneCount)(); }
} // namespace stagewavefront
#endif
