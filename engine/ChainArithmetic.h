#pragma once

#include <cmath>

// The per-sample steps around the stages that every sample-by-sample path shares,
// so that the plain loop and the paired chains compute them in one way only.
//
// Internal linkage on purpose: each includer is compiled without floating-point
// contraction, and a shared inline copy could be merged at link time with one
// built where a multiply and an add were fused.
namespace chainarithmetic
{
    /** The chain's input with feedback: the dry sample plus the gain times the last
        output, soft-clipped so that -1..1 passes untouched and larger values bend
        towards +-2. */
    static inline float feedbackInput (float x, float feedbackState, double feedbackGain)
    {
        auto s = (double) feedbackState;

        if (std::abs (s) > 1.0)
            s = std::copysign (1.0 + std::tanh (std::abs (s) - 1.0), s);

        return (float) ((double) x + feedbackGain * s);
    }

    /** The crossfade from the old count's tap to the new one's, position frames of 64 along. */
    static inline float crossfade (float from, float to, int position)
    {
        const auto t = (float) position * 0.015625f;
        return from * (1.0f - t) + t * to;
    }
} // namespace chainarithmetic
