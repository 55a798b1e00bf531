#pragma once

#include "engine/PluginProcessor.h"

namespace benchsupport
{
    /** Sets a parameter from its real value, as the host or the editor would. */
    inline void setReal (TarvenceAudioProcessor& p, const char* id, float value)
    {
        auto* param = p.apvts.getParameter (id);
        param->setValueNotifyingHost (param->convertTo0to1 (value));
    }

    /** Sets a parameter from its normalised value, 0 to 1. */
    inline void setNormalised (TarvenceAudioProcessor& p, const char* id, float value)
    {
        p.apvts.getParameter (id)->setValueNotifyingHost (value);
    }
} // namespace benchsupport
