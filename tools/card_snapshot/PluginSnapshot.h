#pragma once

#include <juce_core/juce_core.h>

/** The options of the plug-in mode, for the tool's help text. */
extern const char* const pluginSnapshotUsage;

/** Renders the plug-in's own card from the arguments that follow "--plugin".
    Returns the process exit code: 0 on success, 1 when a file cannot be written,
    2 for arguments it does not accept (after saying why on stderr).
*/
int runPluginSnapshot (const juce::StringArray& args);
