/*
 * Draws a VU meter card in two layers: a static layer cached in an image, and a live needle
 * painted over it on every paint. geometryFor derives the window, scale plate, pivot, radius and
 * ground line from the bounds, and both layers call it, so they line up. paint rebuilds the cache
 * at physical pixel size only when the on state, caption mode or pixel size changes, and resized
 * drops it. paintStatic picks the background by face and adds window, feet, plate, scale and
 * labels; paintLive adds the needle and cap.
 */
#include "card/meter/VuView.h"

#include "card/CardSpec.h"
#include "card/Drawing.h"
#include "card/EnergyIcons.h"

#include <cmath>

namespace cardui
{

namespace
{
    // Level 0 sits at the left end of the scale and level 1 at its right end
    // (+3 dB); the scale reads linear amplitude between them.
    constexpr double sweep = 1.640609622001648;
    // halfSweep is half of sweep, so level 0 maps to −halfSweep and level 1 to +halfSweep.
    constexpr double halfSweep = 0.820304811000824;
    // 10^(3/20) ≈ 1.4125, so dividing by this gain puts +3 dB at level 1.
    constexpr double fullScaleGain = 1.4125;

    // The right end's angle as a float; the scale arc runs from −scaleEnd to +scaleEnd.
    constexpr float scaleEnd = 0.8203048f;

    const juce::Colour red { 0xFFE2352B };

    // Values in dB. −2 gets a major tick but no number, because numbered leaves it out.
    constexpr double majorTicks[] = { -20.0, -10.0, -7.0, -5.0, -3.0, -2.0, -1.0, 0.0, 1.0, 2.0, 3.0 };
    constexpr double minorTicks[] = { -15.0, -8.5, -6.0, -4.0, -2.5, -1.5, -0.5, 0.5, 1.5, 2.5 };
    constexpr double numbered[] = { -20.0, -10.0, -7.0, -5.0, -3.0, -1.0, 0.0, 1.0, 2.0, 3.0 };

    // Both the dark and the yellow (storm) faces use the dark palette and the darker ink.
    bool isDarkFace (int face) noexcept
    {
        return face == (int) Energy::dark || face == (int) Energy::yellow;
    }

    // Angle 0 points straight up and positive angles turn clockwise on the y-down screen, the same
    // as addCentredArc, so ticks land on the arcs. Example: angle 0, radius 10 gives (cx, cy −
    // 10).
    juce::Point<float> polar (juce::Point<float> centre, float radius, float angle) noexcept
    {
        return { centre.x + radius * std::sin (angle), centre.y - radius * std::cos (angle) };
    }

    juce::Rectangle<float> boxAround (juce::Point<float> centre, float w, float h) noexcept
    {
        return { centre.x - 0.5f * w, centre.y - 0.5f * h, w, h };
    }
}

//==============================================================================
VuView::~VuView() = default;

VuView::Geo VuView::geometryFor (juce::Rectangle<float> area)
{
    // Example: area 300 by 200 at the origin gives window (51, 12, 198, 149), scale (65, 25, 170,
    // 113), pivot (150, 139), radius 83.62 and base 166.
    const auto x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();

    Geo geo;
    geo.bounds = area;

    const auto windowTop = y + 0.06f * h;
    geo.window = { x + 0.5f * w - 0.33f * w, windowTop, 0.66f * w, (y + 0.83f * h - 5.0f) - windowTop };

    // The plate is inset 14 px at the sides, 13 at the top and 23 at the bottom. jmax keeps tiny
    // areas at zero size rather than negative.
    geo.scale = { geo.window.getX() + 14.0f,
                  geo.window.getY() + 13.0f,
                  juce::jmax (0.0f, geo.window.getWidth() - 28.0f),
                  juce::jmax (0.0f, juce::jmax (0.0f, geo.window.getHeight() - 26.0f) - 10.0f) };

    // The pivot sits 1 px below the plate's bottom centre, so the needle's hub straddles the plate
    // edge.
    geo.pivot = { geo.scale.getX() + 0.5f * geo.scale.getWidth(), geo.scale.getY() + geo.scale.getHeight() + 1.0f };
    geo.radius = 0.74f * geo.scale.getHeight();
    // The ground line, 5 px below the window's bottom.
    geo.base = y + 0.83f * h;
    return geo;
}

float VuView::angleForDecibels (double dB)
{
    // Example: 0 dB gives (1 / 1.4125) × 1.6406 − 0.8203 ≈ 0.341 rad. −20 dB gives about −0.704
    // rad.
    return (float) ((std::pow (10.0, dB / 20.0) / fullScaleGain) * sweep - halfSweep);
}

float VuView::angleForLevel (float levelValue)
{
    // Not clamped. Level 0.5 gives 0, straight up, and level 1.2 gives about 1.148 rad, past the
    // right end at 0.820.
    return (float) ((double) levelValue * sweep - halfSweep);
}

juce::String VuView::captionFor (int captionMode)
{
    // 0 and any unlisted value fall to the last caption.
    switch (captionMode)
    {
        case 1:  return "GAIN REDUCTION";
        case 2:  return "OUTPUT  +4";
        case 3:  return "OUTPUT  +10";
        case 4:  return "OUTPUT";
        case 5:  return "OUTPUT  +8";
        default: return "METER OFF";
    }
}

juce::Colour VuView::inkColour() const
{
    return isDarkFace (face) ? juce::Colour (0xFF07060B) : juce::Colour (0xFF272338);
}

// Strokes wobble (path, amp, phase) in the face's ink with curved joints and rounded caps.
void VuView::inkP (juce::Graphics& g, const juce::Path& path, float width, float phase, float amp) const
{
    g.setColour (inkColour());
    g.strokePath (wobble (path, amp, phase),
                  juce::PathStrokeType (width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded),
                  juce::AffineTransform());
}

//==============================================================================
void VuView::paint (juce::Graphics& g)
{
    // Skipping here avoids building a cache for a zero-sized view.
    if (getWidth() <= 0 || getHeight() <= 0)
        return;

    // Defaults when a callback is unset: on, and caption mode 1.
    const auto isOn = on ? on() : true;
    const auto captionMode = mode ? mode() : 1;

    // Never below 1, so the cache is never coarser than logical pixels.
    const auto pixelScale = juce::jmax (1.0f, g.getInternalContext().getPhysicalPixelScaleFactor());
    const auto width = (float) getWidth();
    const auto height = (float) getHeight();
    // Example: 200 by 100 at scale 2 gives a 400 by 200 cache. It is drawn back with scale 0.5.
    const auto W = juce::jmax (1, juce::roundToInt (width * pixelScale));
    const auto H = juce::jmax (1, juce::roundToInt (height * pixelScale));

    // The cache key is the on state, caption mode and pixel size.
    const auto current = cache.isValid() && cachedOn == isOn && cachedMode == captionMode
                         && cache.getWidth() == W && cache.getHeight() == H;

    if (! current)
    {
        // true clears the new image to transparent before painting.
        cache = juce::Image (juce::Image::ARGB, W, H, true);

        {
            juce::Graphics cg (cache);
            // The scale lets paintStatic work in logical coordinates while filling every physical
            // pixel.
            cg.addTransform (juce::AffineTransform::scale ((float) W / width, (float) H / height));
            paintStatic (cg, isOn, captionMode);
        }

        cachedOn = isOn;
        cachedMode = captionMode;
    }

    {
        juce::Graphics::ScopedSaveState state (g);
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        // Scales the cache back to logical size. The scale can be fractional, hence high-quality
        // resampling.
        g.drawImageTransformed (cache, juce::AffineTransform::scale (width / (float) W, height / (float) H), false);
    }

    // The needle is drawn fresh over the cached layer on every paint.
    paintLive (g);
}

void VuView::resized()
{
    // The next paint rebuilds the cache for the new size.
    cache = juce::Image();
}

//==============================================================================
void VuView::paintStatic (juce::Graphics& g, bool isOn, int captionMode) const
{
    const auto G = geometryFor (getLocalBounds().toFloat());
    const auto dark = isDarkFace (face);
    const auto ink = inkColour();

    const auto& window = G.window;
    const auto& scale = G.scale;

    const juce::Colour windowFill (dark ? 0xFF2C2936 : 0xFFD7DCEA);
    const juce::Colour windowRim (dark ? 0xFF17151D : 0xFFA4AAC4);
    const auto glint = dark ? juce::Colour (0xFFC9ADFF).withAlpha (0.55f) : juce::Colours::white.withAlpha (0.9f);
    const auto shadow = dark ? juce::Colour (0xFF7A5CFF).withAlpha (0.16f) : juce::Colours::black.withAlpha (0.14f);

    // The storm background goes with the yellow face.
    if (face == (int) Energy::dark)
        paintNight (g, G);
    else if (face == (int) Energy::yellow)
        paintStorm (g, G);
    else
        paintSteel (g, G);

    g.setColour (shadow);
    // A flat shadow under the window, offset 6 px right, at the ground line.
    g.fillEllipse (window.getCentreX() + 6.0f - 0.52f * window.getWidth(), G.base - 4.0f, 1.04f * window.getWidth(), 14.0f);

    // The window drawn next hides the upper half of each foot.
    const float footPhases[] = { 2.86f, 10.139999f };
    // Feet at 22% and 78% of the window width. Each runs from 8 px above the window's bottom to 6
    // px below it.
    const float footCentres[] = { window.getX() + 0.22f * window.getWidth(), window.getX() + 0.78f * window.getWidth() };

    for (int i = 0; i < 2; ++i)
    {
        juce::Path foot;
        foot.addRoundedRectangle (footCentres[i] - 17.0f, window.getBottom() - 8.0f, 34.0f, 14.0f, 7.0f);
        g.setColour (windowRim);
        g.fillPath (foot);
        crescent (g, foot, -3.0f, -3.0f, windowRim.darker (0.35f));
        inkP (g, foot, 2.4f, footPhases[i], 0.3f);
    }

    juce::Path windowPath;
    // Window corners are 24 px.
    windowPath.addRoundedRectangle (window.getX(), window.getY(), window.getWidth(), window.getHeight(), 24.0f, 24.0f);
    g.setColour (windowFill);
    g.fillPath (windowPath);
    crescent (g, windowPath, -7.0f, -7.0f, windowRim);

    if (dark)
        crescent (g, windowPath, 3.0f, 3.0f,
                  juce::FillType (holo (window.getTopLeft(), window.getBottomRight(), 0.85f, false, 0.1f)));

    {
        // The glint follows the window's rounded top-left corner. It rises from below, turns
        // through a 17.5 px arc from −halfPi to 0 about a centre 24 px in from each edge, then
        // runs right along the top.
        const auto cx = window.getX() + 24.0f, cy = window.getY() + 24.0f;
        juce::Path glintPath;
        glintPath.startNewSubPath (cx - 17.5f, cy + 30.0f);
        glintPath.lineTo (cx - 17.5f, cy);
        glintPath.addCentredArc (cx, cy, 17.5f, 17.5f, 0.0f, -juce::MathConstants<float>::halfPi, 0.0f, false);
        glintPath.lineTo (cx + 54.0f, cy - 17.5f);
        g.setColour (glint);
        g.strokePath (glintPath, juce::PathStrokeType (3.2f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    // Halfway between the plate's bottom and the window's bottom, where the side decorations sit.
    const auto yM = (window.getBottom() + scale.getBottom()) * 0.5f;

    if (face == (int) Energy::yellow)
    {
        drawEnergy (g, { scale.getX() + 17.0f, yM }, 8.0f, Energy::yellow);
        drawEnergy (g, { scale.getRight() - 17.0f, yM }, 8.0f, Energy::yellow);
    }
    else if (face == (int) Energy::dark)
    {
        for (const auto x : { scale.getX() + 17.0f, scale.getRight() - 17.0f })
        {
            juce::Path ring;
            ring.addEllipse (x - 6.5f, yM - 6.5f, 13.0f, 13.0f);
            ring.addEllipse (x - 3.2f, yM - 3.2f, 6.4f, 6.4f);
            // Even-odd filling turns the inner ellipse into a hole, giving a ring.
            ring.setUsingNonZeroWinding (false);
            g.setColour (juce::Colour (0xFFFFD23F));
            g.fillPath (ring);
            crescent (g, ring, -1.5f, -1.5f, juce::Colour (0xFFD9A514));
            // Each ring's x is its phase, so the two wobble differently.
            inkP (g, ring, 1.4f, x, 0.1f);
        }
    }
    else
    {
        for (const auto x : { scale.getX() + 14.0f, scale.getRight() - 14.0f })
        {
            juce::Path screw;
            screw.addEllipse (x - 4.5f, yM - 4.5f, 9.0f, 9.0f);
            g.setColour (windowFill.brighter (0.25f));
            g.fillPath (screw);
            crescent (g, screw, -1.5f, -1.5f, windowRim);
            inkP (g, screw, 1.6f, x, 0.15f);
            g.setColour (ink);
            g.drawLine (x - 2.6f, yM + 1.2f, x + 2.6f, yM - 1.2f, 1.5f);
        }

        // Two flattened ellipses at ±27% of the plate width, each crossed by three short slanted
        // strokes 7 px apart.
        for (const auto x : { scale.getCentreX() - 0.27f * scale.getWidth(), scale.getCentreX() + 0.27f * scale.getWidth() })
        {
            g.setColour (juce::Colour (0xFFFF9FB8).withAlpha (0.9f));
            g.fillEllipse (x - 15.0f, yM - 5.0f, 30.0f, 10.0f);
            g.setColour (juce::Colour (0xFFE56F8F));

            for (const auto xh : { x - 7.0f, x, x + 7.0f })
                g.drawLine (xh - 1.5f, yM + 2.5f, xh + 1.5f, yM - 2.5f, 1.4f);
        }
    }

    // Inked after the side decorations, so the outline lies over them.
    inkP (g, windowPath, 3.2f, 1.0f, 0.6f);

    juce::Path platePath;
    platePath.addRoundedRectangle (scale.getX(), scale.getY(), scale.getWidth(), scale.getHeight(), 12.0f, 12.0f);
    g.setColour (juce::Colour (isOn ? 0xFFF6E8C2 : 0xFFB7AE99));
    g.fillPath (platePath);
    crescent (g, platePath, 0.0f, 8.0f, juce::Colour (isOn ? 0xFFE2CB93 : 0xFF9F9682));

    {
        juce::Graphics::ScopedSaveState clipped (g);
        // Glow, arcs, ticks, labels and caption all stay inside the plate.
        g.reduceClipRegion (platePath);

        if (isOn)
        {
            g.setColour (juce::Colour (0xFFFFF7DF));
            g.fillEllipse (boxAround ({ scale.getCentreX(), scale.getBottom() }, 0.78f * scale.getWidth(), 0.5f * scale.getHeight()));
        }

        const auto pivot = G.pivot;
        const auto radius = G.radius;

        {
            juce::Path arc, zone;
            // The red zone runs from 0 dB (about 0.341 rad) to the right end. It is stroked into a
            // 7 px band 6 px outside the scale, then filled and inked as a shape.
            arc.addCentredArc (pivot.x, pivot.y, radius + 6.0f, radius + 6.0f, 0.0f, angleForDecibels (0.0), scaleEnd, true);
            juce::PathStrokeType (7.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
                .createStrokedPath (zone, arc, juce::AffineTransform(), 1.0f);
            g.setColour (red);
            g.fillPath (zone);
            inkP (g, zone, 1.5f, 8.0f, 0.2f);
        }

        {
            juce::Path arc;
            arc.addCentredArc (pivot.x, pivot.y, radius, radius, 0.0f, -scaleEnd, scaleEnd, true);
            inkP (g, arc, 2.6f, 6.0f, 0.35f);
        }

        g.setColour (ink);

        for (const auto dB : majorTicks)
        {
            const auto a = angleForDecibels (dB);
            // Major ticks reach from 1 px inside the arc to 10 px outside; minor ticks reach 5.5
            // px outside.
            g.drawLine ({ polar (pivot, radius - 1.0f, a), polar (pivot, radius + 10.0f, a) }, 2.6f);
        }

        for (const auto dB : minorTicks)
        {
            const auto a = angleForDecibels (dB);
            g.drawLine ({ polar (pivot, radius - 1.0f, a), polar (pivot, radius + 5.5f, a) }, 1.8f);
        }

        g.setFont (rounded (13.0f));

        // Labels show the magnitude only, so −7 reads "7", and positive values are coloured red.
        for (const auto dB : numbered)
        {
            g.setColour (dB > 0.0 ? red.darker (0.15f) : ink);
            g.drawText (juce::String ((int) std::abs (dB)),
                        boxAround (polar (pivot, radius + 19.0f, angleForDecibels (dB)), 34.0f, 16.0f),
                        juce::Justification::centred, false);
        }

        g.setFont (rounded (20.0f));
        g.setColour (ink);
        // The two end marks sit 0.14 rad beyond each end of the scale, the right one in red.
        g.drawText (juce::String::fromUTF8 ("\xe2\x80\x93"),
                    boxAround (polar (pivot, radius + 4.0f, -(scaleEnd + 0.14f)), 30.0f, 24.0f),
                    juce::Justification::centred, false);
        g.setColour (red);
        g.drawText ("+", boxAround (polar (pivot, radius + 4.0f, scaleEnd + 0.14f), 30.0f, 24.0f),
                    juce::Justification::centred, false);

        g.setFont (rounded (10.5f));
        g.setColour (ink.withAlpha (0.7f));
        // The caption is centred 0.4 radius above the pivot.
        g.drawText (captionFor (captionMode),
                    juce::Rectangle<float> (scale.getX(), pivot.y - 0.4f * radius - 7.0f, scale.getWidth(), 14.0f),
                    juce::Justification::centred, false);
    }

    // Inked last, so the plate outline covers the clipped contents.
    inkP (g, platePath, 3.0f, 3.0f, 0.6f);
}

//==============================================================================
void VuView::paintLive (juce::Graphics& g) const
{
    const auto G = geometryFor (getLocalBounds().toFloat());
    const auto& scale = G.scale;
    const auto pivot = G.pivot;
    const auto ink = inkColour();

    // Without a level callback the needle rests at the left end.
    const auto levelValue = level ? level() : 0.0f;
    // Equals radius + 11, so the needle reaches just past the major ticks' outer ends.
    const auto length = 0.74f * scale.getHeight() + 11.0f;
    const auto angle = angleForLevel (levelValue);

    {
        juce::Graphics::ScopedSaveState clipped (g);

        // The glass is inset 1.5 px from the plate, so the needle and its shadow never cross the
        // plate's outline.
        juce::Path glass;
        glass.addRoundedRectangle (scale.getX() + 1.5f, scale.getY() + 1.5f,
                                   juce::jmax (0.0f, scale.getWidth() - 3.0f),
                                   juce::jmax (0.0f, scale.getHeight() - 3.0f), 11.0f, 11.0f);
        g.reduceClipRegion (glass);

        juce::Path needle;
        needle.startNewSubPath (pivot);
        needle.lineTo (polar (pivot, length, angle));

        const juce::PathStrokeType wide (4.8f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
        g.setColour (juce::Colours::black.withAlpha (0.16f));
        // A soft shadow offset 3.5 px right and 2.5 px down, drawn first, then the wide ink stroke
        // and the thin coloured core over it.
        g.strokePath (needle, wide, juce::AffineTransform::translation (3.5f, 2.5f));
        g.setColour (ink);
        g.strokePath (needle, wide);
        g.setColour (juce::Colour (0xFFE8352B));
        g.strokePath (needle, juce::PathStrokeType (2.1f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

        g.setColour (juce::Colours::white.withAlpha (0.85f));
        // Glare strokes near the top-left corner, inside the same clip and over the needle.
        g.drawLine (scale.getX() + 10.0f, scale.getY() + 32.0f, scale.getX() + 27.0f, scale.getY() + 12.0f, 4.5f);
        g.drawLine (scale.getX() + 18.0f, scale.getY() + 38.0f, scale.getX() + 30.0f, scale.getY() + 24.0f, 2.5f);
    }

    const auto capBox = boxAround (pivot, 28.0f, 28.0f);
    juce::Path disc;
    disc.addEllipse (capBox);

    const juce::Colour cream (0xFFF7F5EF);
    g.setColour (cream);
    g.fillPath (disc);

    juce::Path upperHalf;
    // From −halfPi to +halfPi through 0, which points up, so the red segment covers the cap's
    // upper half.
    upperHalf.addPieSegment (capBox, -juce::MathConstants<float>::halfPi, juce::MathConstants<float>::halfPi, 0.0f);
    g.setColour (juce::Colour (0xFFE3262B));
    g.fillPath (upperHalf);

    crescent (g, disc, -3.0f, -3.0f, juce::Colours::black.withAlpha (0.2f));
    crescent (g, disc, 2.5f, 2.5f, juce::Colours::white.withAlpha (0.45f));

    g.setColour (ink);
    // Ink across the diameter hides the seam between the two halves.
    g.drawLine (pivot.x - 14.0f, pivot.y, pivot.x + 14.0f, pivot.y, 3.0f);

    const auto button = boxAround (pivot, 10.0f, 10.0f);
    g.setColour (cream);
    g.fillEllipse (button);
    g.setColour (ink);
    g.drawEllipse (button, 2.2f);
    g.drawEllipse (boxAround (pivot, 4.6f, 4.6f), 1.0f);

    // Inked last, so the outline covers the crescents and the dividing line.
    inkP (g, disc, 2.6f, 9.0f, 0.3f);
}

} // namespace cardui
