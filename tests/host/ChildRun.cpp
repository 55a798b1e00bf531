#include "host/ChildRun.h"

namespace hosttest
{
    ChildResult runBounded (const juce::StringArray& command, int timeoutSeconds)
    {
        juce::StringArray args { "timeout", "-k", "10", juce::String (timeoutSeconds) };
        args.addArray (command);

        ChildResult result;
        juce::ChildProcess child;
        result.started = child.start (args, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr);

        if (result.started)
        {
            result.output = child.readAllProcessOutput();
            child.waitForProcessToFinish (-1);
            result.exitCode = child.getExitCode();
        }

        return result;
    }

    juce::String findOnPath (const juce::String& name)
    {
        for (const auto& dir : juce::StringArray::fromTokens (juce::SystemStats::getEnvironmentVariable ("PATH", {}), ":", {}))
        {
            const auto candidate = juce::File::isAbsolutePath (dir) ? juce::File (dir).getChildFile (name) : juce::File();

            if (candidate.existsAsFile())
                return candidate.getFullPathName();
        }

        return {};
    }
}
