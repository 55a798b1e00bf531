#include "PathComparison.h"
#include "engine/StageWavefront.h"

#include <gtest/gtest.h>
#include <hwy/targets.h>

// Without feedback the engine runs the chain stage by stage on the widest
// vector unit it finds; with feedback, or when told to, it runs it sample by
// sample. The two must agree bit for bit, on every vector unit, for whatever
// the host throws at them.

using namespace pathcomparison;

TEST (Stagewise, BitIdenticalToSampleBySampleOnEveryVectorUnit)
{
    const auto targets = hwy::SupportedAndGeneratedTargets();
    ASSERT_GE (targets.size(), 2u) << "at least one vector unit besides the plain fallback";

    expectEveryVectorUnitMatchesPlainLoop (chainScenarios(), stagewavefront::targetName);
}
