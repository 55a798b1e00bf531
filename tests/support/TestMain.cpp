#include "GivenDisplay.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cstdlib>

int main (int argc, char** argv)
{
    // Tests run headless, whatever DISPLAY the caller has: from a desktop session it names
    // the user's screen, whose scale and displays would then reach the tests, and without
    // one the framework tries ":0". Only the tests that open windows keep the display they
    // were given, which they mark as in use before this runs.
    if (! givendisplay::isGiven())
        setenv ("DISPLAY", ":none", 1);

    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
