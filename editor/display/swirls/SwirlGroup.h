#pragma once

#include "editor/display/SpirrowArt.h"

#include <array>

namespace editorui
{

    /** Bounds of everything drawWave can touch for this swirl: the body with its shadow and
        outline, the claws and, with spray, the drops. Generous by a couple of pixels for
        antialiasing and for the curve between the body's samples. */
    juce::Rectangle<float> swirlReach (const SpirrowArt::Swirl& swirl, float clock, bool spray);

    /** The clip a swirl group's layer is fitted to: its swirls' right and bottom reach. */
    juce::Rectangle<int> fittedLayerClip (juce::Rectangle<float> reach);

    /** A group of swirls sharing one transparency layer, bottom one first. */
    struct SwirlGroup
    {
        struct Wave
        {
            SpirrowArt::Swirl swirl;
            const SpirrowArt::Palette* palette = nullptr;
            bool spray = false;
        };

        float opacity = 1.0f;
        std::array<Wave, 2> waves{};
        int numWaves = 0;

        /** Bounds of everything the group's swirls can touch. */
        juce::Rectangle<float> reach;

        /** Where the group's layer is fitted to, when it is. */
        juce::Rectangle<int> clip() const { return fittedLayerClip (reach); }

        void add (const SpirrowArt::Swirl& swirl, const SpirrowArt::Palette& palette, bool spray)
        {
            waves[(size_t) numWaves++] = { swirl, &palette, spray };
        }
    };

    /** A swirl group's transparency layer, over the whole display or fitted to the group. */
    struct SwirlLayer
    {
        SwirlLayer (juce::Graphics& context, const SwirlGroup& group, bool fitToSwirls)
            : g (context)
            , fitted (fitToSwirls)
        {
            if (fitted)
            {
                g.saveState();
                g.reduceClipRegion (group.clip());
            }

            g.beginTransparencyLayer (group.opacity);
        }

        ~SwirlLayer()
        {
            g.endTransparencyLayer();

            if (fitted)
                g.restoreState();
        }

        juce::Graphics& g;
        const bool fitted;

        JUCE_DECLARE_NON_COPYABLE (SwirlLayer)
    };

} // namespace editorui
