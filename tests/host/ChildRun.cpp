/*
 * Runs a command through a shell that wraps it in the timeout command, with stdout, stderr and the
 * exit status each sent to its own temporary file, and reads the three files back once the shell
 * ends. A separate helper searches PATH for an executable.
 */
#include "host/ChildRun.h"

namespace hosttest
{
    ChildResult runBounded (const juce::StringArray& command, int timeoutSeconds)
    {
        // The three files must outlive the child, so the shell can write them and they are read
        // before they are removed at return.
        const juce::TemporaryFile out, err, status;

        // The arguments after the script become $0 ("sh") and $1..$4 (three paths and the limit),
        // and shift 4 leaves the command as "$@", so paths with spaces stay whole. -k 10 sends a
        // kill 10 s after the limit if the first signal is ignored.
        juce::StringArray args { "/bin/sh", "-c",
                                 "out=$1 err=$2 status=$3 limit=$4; shift 4; "
                                 "timeout -k 10 \"$limit\" \"$@\" >\"$out\" 2>\"$err\"; echo $? >\"$status\"",
                                 "sh",
                                 out.getFile().getFullPathName(), err.getFile().getFullPathName(),
                                 status.getFile().getFullPathName(), juce::String (timeoutSeconds) };
        args.addArray (command);

        juce::ChildProcess child;
        ChildResult result;
        result.started = child.start (args, 0);

        if (result.started)
        {
            child.waitForProcessToFinish (-1);
            const auto statusText = status.getFile().loadFileAsString().trim();
            // An empty status file, as when the shell died before echo ran, gives -1, the same
            // value as a run that never started.
            result.exitCode = statusText.isEmpty() ? -1 : statusText.getIntValue();
            result.out = out.getFile().loadFileAsString();
            result.err = err.getFile().loadFileAsString();
        }

        return result;
    }

    juce::String findOnPath (const juce::String& name)
    {
        for (const auto& dir : juce::StringArray::fromTokens (juce::SystemStats::getEnvironmentVariable ("PATH", {}), ":", {}))
        {
            // Relative or empty PATH entries give an empty File, which never exists, so they are
            // skipped.
            const auto candidate = juce::File::isAbsolutePath (dir) ? juce::File (dir).getChildFile (name) : juce::File();

            if (candidate.existsAsFile())
                return candidate.getFullPathName();
        }

        return {};
    }
}
