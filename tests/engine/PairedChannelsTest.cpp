#include "PathComparison.h"
#include "engine/PairedChains.h"

#include <gtest/gtest.h>
#include <hwy/targets.h>

// With feedback a stereo engine runs both channels' chains side by side in the
// lanes of a vector, each channel still sample by sample. That must agree bit
// for bit with the plain loop, which runs the left channel's whole chain and
// then the right one's, on every vector unit.

using namespace pathcomparison;

namespace
{
    std::vector<Scenario> feedbackScenarios()
    {
        std::vector<Scenario> list;

        // Every chain scenario again with feedback on from the first block; a
        // scenario that sets feedback itself overrides it.
        for (auto scenario : chainScenarios())
        {
            scenario.name += ", feedback 60 from the start";
            auto& first = scenario.steps.front().settings;
            first.insert (first.begin(), { "feedback", 60.0f });
            list.push_back (std::move (scenario));
        }

        // Loud input with strong feedback drives the fed-back signal past 1, into the soft clip.
        list.push_back ({ "soft clip",
                          { { { { "range", 3.0f }, { "amount", 0.5f }, { "feedback", 95.0f } }, 4096 },
                            { { { "feedback", -100.0f }, { "amount", 1.0f } }, 512 } },
                          4.0f });

        // A fade down from the full chain, then the shorter chain on its own
        // while the stages past it keep their states.
        list.push_back ({ "shrinking from 256 stages",
                          { { { { "range", 3.0f }, { "amount", 1.0f }, { "feedback", -70.0f } }, 512 },
                            { { { "amount", 230.0f / 256.0f } }, 100, 3 } } });

        // Silence made of zeros of both signs: a frame whose two outputs are both
        // -0 must still reach the rings as the plain loop's +0.
        list.push_back ({ "signed zeros",
                          { { { { "range", 3.0f }, { "amount", 0.0f }, { "feedback", -60.0f } }, 512 },
                            { { { "amount", 0.1f } }, 512 } },
                          0.0f });

        // Feedback ramping over the sub-blocks of long blocks while the count
        // fades and band mode gives the channels different coefficients.
        list.push_back ({ "feedback ramps through crossfades in band mode",
                          { { { { "range", 3.0f },
                                { "amount", 0.2f },
                                { "feedback", 20.0f },
                                { "width", 6.0f },
                                { "spread", 100.0f } },
                              64 },
                            { { { "feedback", -95.0f }, { "amount", 0.9f } }, 4096 },
                            { { { "feedback", 40.0f }, { "amount", 0.05f }, { "mix", 30.0f } }, 4096 } } });
        return list;
    }
} // namespace

TEST (PairedChannels, FeedbackBitIdenticalToPlainLoopOnEveryVectorUnit)
{
    expectEveryVectorUnitMatchesPlainLoop (feedbackScenarios(), pairedchains::targetName);
}
