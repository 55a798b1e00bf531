#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace cardui
{

//==============================================================================
/**
    The analogue meter a card shows in its picture area when it has no picture
    of its own: a framed window with a cream decibel scale, a red zone, a
    caption and a swinging needle, over a background face picked by the card's
    energy.

    Everything that does not move (face, window, scale, caption) is rendered
    once into an image at the display's physical resolution; only the needle,
    the glass streaks and the pivot cap are drawn on every repaint.
*/
class VuView final : public juce::Component
{
public:
    //==============================================================================
    /** The meter's layout in local coordinates, shared with the face painters. */
    struct Geo
    {
        juce::Rectangle<float> bounds;
        juce::Rectangle<float> window;
        juce::Rectangle<float> scale;
        juce::Point<float> pivot;
        float radius = 0.0f;
        float base = 0.0f;
    };

    //==============================================================================
    VuView() = default;
    ~VuView() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    //==============================================================================
    /** The layout record for a given local area. */
    static Geo geometryFor (juce::Rectangle<float> area);

    /** The angle in radians at which the mark for a decibel value stands. */
    static float angleForDecibels (double dB);

    /** The angle in radians at which the needle stands for a level. */
    static float angleForLevel (float level);

    /** The text under the scale for a caption mode. */
    static juce::String captionFor (int mode);

    /** The ink of the current face. */
    juce::Colour inkColour() const;

    /** Strokes a hand-wobbled copy of the path in the ink colour. */
    void inkP (juce::Graphics& g, const juce::Path& path, float width, float phase, float amp) const;

    void paintStatic (juce::Graphics& g, bool on, int mode) const;
    void paintLive (juce::Graphics& g) const;

    //==============================================================================
    // Background faces and their figures.
    void paintNight (juce::Graphics& g, const Geo& G) const;
    void paintSteel (juce::Graphics& g, const Geo& G) const;
    void paintStorm (juce::Graphics& g, const Geo& G) const;

    void blade (juce::Graphics& g, const Geo& G, juce::Point<float> c, float R,
                float from, float to, float width, float phase) const;
    static juce::Path bladePath (juce::Point<float> c, float R, float from, float to, float width, float open);
    void sparkle (juce::Graphics& g, juce::Point<float> c, float s, juce::Colour colour, float phase) const;

    void bubble (juce::Graphics& g, juce::Point<float> p, float r, float phase) const;
    void flower (juce::Graphics& g, juce::Point<float> p, float r, juce::Colour colour, float phase) const;
    void heart (juce::Graphics& g, juce::Point<float> p, float s, juce::Colour colour, float phase) const;

    void stormCloud (juce::Graphics& g, juce::Point<float> c, float S, bool lit, float seed, bool shaded) const;
    static juce::Path cartoonBolt (juce::Point<float> a, juce::Point<float> b, float W, bool mirror, float seed);
    void bolt (juce::Graphics& g, const juce::Path& outline, float glow, float phase) const;

    void ghostAura (juce::Graphics& g, juce::Point<float> c, float r, float a) const;
    void ghostTail (juce::Graphics& g, juce::Point<float> p, float L, float b, float k, float phase) const;
    void ghostEye (juce::Graphics& g, juce::Point<float> c, float rx, float ry, float look, float lid, float phase) const;
    void ghostGrin (juce::Graphics& g, juce::Point<float> c, float s, float phase) const;
    void impact (juce::Graphics& g, juce::Point<float> c, float s, float phase) const;

    //==============================================================================
    std::function<float()> level;
    std::function<int()> mode;
    std::function<bool()> on;
    int face = 1;

    juce::Image cache;
    bool cachedOn = true;
    int cachedMode = -1;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VuView)
};

//==============================================================================
/** A crescent: the disc of radius r1 about c1 with the disc of radius r2 about c2 bitten out. */
juce::Path moonPath (juce::Point<float> c1, float r1, juce::Point<float> c2, float r2);

} // namespace cardui
