#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cstdlib>

int main (int argc, char** argv)
{
    // Without DISPLAY the framework tries ":0", where another test may have a virtual
    // display of its own for a moment; these tests run headless, so they name none.
    setenv ("DISPLAY", ":none", 0);

    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
