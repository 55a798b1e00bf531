/*
 * Checks that a bare processor constructs and reports its plugin name.
 */
#include "engine/PluginProcessor.h"
#include <gtest/gtest.h>

TEST (Engine, Constructs)
{
    TarvenceAudioProcessor p;
    EXPECT_EQ (p.getName(), "MOSSGRIVE ex");
}
