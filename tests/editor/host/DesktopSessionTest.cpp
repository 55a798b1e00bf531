// The hosted tests run from a developer's desktop session, whose DISPLAY names the
// screen the developer is looking at: they open their windows and move their pointer
// on a private screen, and the developer's screen shows nothing of them, unless it is
// named in MOSSGRIVE_TEST_DISPLAY to watch them there.

#include "editor/host/HostRig.h"
#include "editor/host/UsersScreen.h"
#include "host/ChildRun.h"

#include <gtest/gtest.h>

using namespace hosttest;

namespace
{
    /** A window on the host's own and one on a view the test opened itself, each with
        presses of the real pointer. */
    const juce::String windowsAndPointer = "EditorLifecycle.ClosingMidDragEndsTheGestureTheHostSawBegin:"
                                           "ForcedSize.TheWholeCardShowsCentredAndTheFlagTakesAPressWhereItIsDrawn";

    /** This program again, from a shell whose environment says only what is given here. */
    ChildResult runHostedTests (const juce::String& filter, const juce::StringArray& environment)
    {
        juce::StringArray command{ "env", "-u", "DISPLAY", "-u", watchVariable, "-u", inUseVariable };
        command.addArray (environment);
        command.add (juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName());
        command.add ("--gtest_filter=" + filter);
        return runBounded (command, 240);
    }
} // namespace

//==============================================================================
TEST (DesktopSession, TheHostedTestsLeaveTheUsersScreenAlone)
{
    UsersScreen screen (1920, 1080);
    ASSERT_TRUE (screen.isReady()) << "could not start a screen to stand in for the user's";

    const auto run = runHostedTests (windowsAndPointer, { "DISPLAY=" + juce::String (screen.name()) });
    EXPECT_EQ (run.exitCode, 0) << run.output();
    EXPECT_TRUE (run.out.contains ("[  PASSED  ] 2 tests.")) << run.output();

    const auto seen = screen.seen();
    EXPECT_EQ (seen.windowsMade, 0);
    EXPECT_EQ (seen.windowsLeft, 0);
    EXPECT_EQ (seen.pointerEvents, 0);
    EXPECT_FALSE (seen.pointerMoved);
}

TEST (DesktopSession, AScreenNamedToWatchOnShowsTheTestsAndTheSizesItCannotShowAreSkipped)
{
    UsersScreen screen (1920, 1080);
    ASSERT_TRUE (screen.isReady()) << "could not start a screen to watch on";

    const auto name = juce::String (screen.name());
    const auto run = runHostedTests ("ForcedSize.*", { "DISPLAY=" + name, juce::String (watchVariable) + "=" + name });
    EXPECT_EQ (run.exitCode, 0) << run.output();
    EXPECT_FALSE (run.out.contains ("FAILED")) << run.output();

    // 2000 x 500 and 880 x 1228 do not fit on a 1920 x 1080 screen; every other size does.
    const juce::String leftOut = "left out on this 1920 x 1080 screen, too small to show the window whole: ";
    EXPECT_TRUE (run.out.contains (leftOut + "2000 x 500\n")) << run.output();
    EXPECT_TRUE (run.out.contains (leftOut + "880 x 1228\n")) << run.output();
    EXPECT_TRUE (run.out.contains ("[  SKIPPED ] 2 tests")) << run.output();

    const auto seen = screen.seen();
    EXPECT_GT (seen.windowsShown, 0);
    EXPECT_GT (seen.pointerEvents, 0);
    EXPECT_EQ (seen.windowsLeft, 0);
}
