#pragma once

#include <juce_core/juce_core.h>

namespace hosttest
{
    struct ChildResult
    {
        bool started = false;
        juce::uint32 exitCode = 0;
        juce::String output; // stdout and stderr together
    };

    /** Runs a command to its end under `timeout`, so a hung child cannot hold the suite. */
    ChildResult runBounded (const juce::StringArray& command, int timeoutSeconds = 120);

    /** The absolute path of an executable found on PATH, or an empty string. */
    juce::String findOnPath (const juce::String& name);
}
