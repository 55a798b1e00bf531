#pragma once

#include <juce_core/juce_core.h>

namespace hosttest
{
    struct ChildResult
    {
        bool started = false;
        int exitCode = -1;  // 128 + n when the child died of signal n, 124 when it timed out
        juce::String out, err;

        juce::String output() const { return out + err; }
    };

    /** Runs a command to its end under `timeout`, so a hung child cannot hold the suite.
        A shell in between reports the exit status, which tells a crash apart from an exit.
    */
    ChildResult runBounded (const juce::StringArray& command, int timeoutSeconds = 120);

    /** The absolute path of an executable found on PATH, or an empty string. */
    juce::String findOnPath (const juce::String& name);
}
