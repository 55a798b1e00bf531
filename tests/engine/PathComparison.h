#pragma once

#include "engine/PluginProcessor.h"

#include <hwy/targets.h>

#include <string>
#include <utility>
#include <vector>

// The engine runs its chain on faster paths than the plain sample loop wherever
// it can, and on the plain loop alone when told to. These run one host session
// on an engine and keep everything that could tell two engines apart afterwards,
// so that a test can hold a fast path against the plain one bit for bit.
namespace pathcomparison
{
    struct Step
    {
        std::vector<std::pair<const char*, float>> settings; // applied before the blocks
        int blockSize;
        int blocks = 1;
    };

    struct Scenario
    {
        std::string name;
        std::vector<Step> steps;
        float inputScale = 1.0f;
    };

    /** Everything that can tell two engines apart after a scenario. */
    struct Recording
    {
        std::vector<float> output; // every block of every channel, in order
        std::vector<double> stageStates; // all 256 stages of both channels
        std::vector<float> rest; // feedback states, the spectrum ring and the scope ring
    };

    /** Runs a scenario on a fresh engine with noise as input, on the plain sample loop or as the engine chooses. */
    Recording record (const Scenario& scenario, int channels, bool plainLoop);

    /** Expects two recordings to agree in every bit, and says where they first differ if not. */
    void expectSame (const Recording& expected, const Recording& actual);

    /** Expects every scenario, mono and stereo, to come out of the engine's own choice of
        path exactly as out of the plain loop, on every vector unit the machine has; each
        unit must be the one the fast path names (targetName) while it is forced. */
    void expectEveryVectorUnitMatchesPlainLoop (const std::vector<Scenario>& scenarios, const char* (*targetName)());

    /** Stage counts, crossfades, band mode, mix, ramps, feedback switching, block sizes, denormals and overflow. */
    std::vector<Scenario> chainScenarios();

    /** Restores the machine's own choice of vector unit when it goes. */
    struct ForcedTarget
    {
        explicit ForcedTarget (int64_t target) { hwy::SetSupportedTargetsForTest (target); }
        ~ForcedTarget() { hwy::SetSupportedTargetsForTest (0); }
    };
} // namespace pathcomparison
