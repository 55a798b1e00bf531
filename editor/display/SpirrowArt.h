#pragma once

#include "engine/PluginProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <memory>

namespace editorui
{
    class FrameWorkers;
    class LayerImagePool;

//==============================================================================
/**
    The card's picture: an animated view of the dispersion. It shows the spectrum
    of the processed sound, the modelled chain's group-delay curve, swirls that
    follow the parameters, and a flag the user drags to set the frequency.

    It has no timer: the card editor repaints it on every tick, and every paint
    draws one frame and then advances the clock by 1/60 s, so the animation runs
    by frames. "SNAP_TICK" in the environment sets the clock's starting value.
*/
class SpirrowArt final : public juce::Component
{
public:
    //==============================================================================
    /** One swirl: a breaking wave whose body curls inward as a spiral band. */
    struct Swirl
    {
        juce::Point<float> centre;
        float radius = 0.0f;
        float stretchX = 1.0f;
        float stretchY = 1.0f;
        float turns = 1.0f;
        float spin = 0.0f;
        float thickness = 0.5f;
        float pinch = 0.0f;
        std::int32_t seed = 0;
    };

    /** The five colours one swirl is painted in. */
    struct Palette
    {
        juce::Colour light;
        juce::Colour mid;
        juce::Colour deep;
        juce::Colour foam;
        juce::Colour ink;
    };

    static constexpr int spectrumBins = 160;

    //==============================================================================
    explicit SpirrowArt (TarvenceAudioProcessor& processor);
    ~SpirrowArt() override;

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    //==============================================================================
    /** Everything of one frame above the cached background. */
    void paintLive (juce::Graphics& g);

    /** Draws one swirl; `spray` adds the flying drops of the main swirl. */
    void drawWave (juce::Graphics& g, const Swirl& swirl, const Palette& palette, bool spray) const;

    /** The animated foam height at u (0 at the spiral's start, 1 at its end), never negative. */
    float crest (const Swirl& swirl, float u) const;

    /** Analyses the newest output and updates the peak-held spectrum levels. */
    void updateSpectrum (double sampleRate);

    /** The plot that the flag and every overlay use, from the local bounds. */
    juce::Rectangle<int> plotArea() const noexcept;

    /** The area in which a press grabs the flag: the plot grown by 8 each side. */
    juce::Rectangle<float> flagHitArea() const noexcept;

    /** The threads that draw the swirls of each frame beside the message thread, started at
        the first frame that needs them unless `workers` already holds some. */
    FrameWorkers& frameWorkers();

    /** The images those threads draw the swirls into, kept from frame to frame. */
    LayerImagePool& layerImagePool();

    //==============================================================================
    TarvenceAudioProcessor& processor;
    juce::RangedAudioParameter* amount = nullptr;
    juce::RangedAudioParameter* frequency = nullptr;
    juce::RangedAudioParameter* pinch = nullptr;
    juce::RangedAudioParameter* feedback = nullptr;
    juce::RangedAudioParameter* spread = nullptr;
    juce::RangedAudioParameter* mix = nullptr;
    juce::ParameterAttachment frequencyAttachment;
    juce::Image backgroundCache;
    float clock = 0.0f;
    bool dragging = false;
    float spectrumLevels[spectrumBins] {};
    bool spectrumPrimed = false;
    std::unique_ptr<FrameWorkers> workers;
    std::unique_ptr<LayerImagePool> layerImages;

private:
    float flagValueAt (float x) const noexcept;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SpirrowArt)
};

} // namespace editorui
