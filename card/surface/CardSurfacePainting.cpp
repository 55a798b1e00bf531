/*
 * Paints the card in layers: base, grain, foil and sparkles under the children, then the outline,
 * header and picture frame, then the ribbon, rules and footer, and finally the gloss over the
 * children. paint and paintOverChildren each take one of two paths. When cachesLayers is set and
 * CardLayerCache::prepare succeeds, the cache draws the underlay and the gloss, and only the parts
 * whose clip is still visible are painted live. Otherwise every layer is drawn afresh. Foil,
 * sparkles and gloss all follow focus(), which is the pointer while hovering and restingFocus
 * otherwise.
 */
#include "card/surface/CardSurface.h"

#include "card/surface/CardLayerCache.h"
#include "card/Drawing.h"
#include "card/EnergyIcons.h"

#include <cmath>

namespace cardui
{

namespace
{
    // The resting focus sits at (123.2, 110.52) in card coordinates, up and to the left of the
    // picture's centre.
    const juce::Point<float> restingFocus { 0.28f * 440.0f, 0.18f * 614.0f };

    // Five colours, which the foil's eight stops cycle through, so stops 5 to 7 reuse the first
    // three.
    constexpr juce::uint32 foilHues[] = { 0xFFFF6FA8, 0xFFFFD36B, 0xFF7CFFB2, 0xFF6FD3FF, 0xFFB58CFF };

    // The backdrop runs from 21.5 to 418.5 across and 57.5 to 304.5 down. Its gradient stops (26,
    // 57) and (414, 305) lie close to these corners.
    const juce::Rectangle<float> backdropArea { 21.5f, 57.5f, 397.0f, 247.0f };

    // Generous bounds of what the header, the ribbon and the rules with the footer
    // draw, texts running over their boxes included: a repaint that misses one of
    // them can leave it out.
    const juce::Rectangle<int> headerArea { 0, 0, 440, 62 };
    const juce::Rectangle<int> ribbonArea { 0, 300, 440, 35 };
    // This covers from just below the picture (330) to the card's bottom edge, so it includes the
    // row rules, the slot rules and the footer.
    const juce::Rectangle<int> lowerArea { 0, 330, 440, 284 };

    bool hasStripedFoil (Energy energy) noexcept
    {
        // The dark and yellow energies get banded foil that is also slightly stronger: alpha 0.15
        // instead of 0.13.
        return energy == Energy::dark || energy == Energy::yellow;
    }

    juce::ColourGradient backdropGradient (const Theme& theme)
    {
        juce::ColourGradient backdrop (theme.pictureTop, 26.0f, 57.0f, theme.pictureBottom, 414.0f, 305.0f, false);
        backdrop.addColour (0.5, theme.pictureTop.brighter (0.3f));
        return backdrop;
    }

    float textWidth (const juce::Font& font, const juce::String& text)
    {
        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (font, text, 0.0f, 0.0f);
        // Because whitespace is included in the bounding box, trailing spaces count. drawSetNumber
        // relies on this to measure its "  " gap.
        return glyphs.getBoundingBox (0, -1, true).getWidth();
    }

    juce::Path outlineOf (const juce::Font& font, juce::juce_wchar c)
    {
        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (font, juce::String::charToString (c), 0.0f, 0.0f);

        juce::Path path;

        // A string that lays out to no glyph leaves the path empty, and fontHasGlyph reads an
        // empty path as a missing glyph.
        if (glyphs.getNumGlyphs() > 0)
            glyphs.getGlyph (0).createPath (path);

        return path;
    }

    /** False when the font would draw its "missing glyph" box for the character. */
    bool fontHasGlyph (const juce::Font& font, juce::juce_wchar c)
    {
        const auto glyph = outlineOf (font, c);
        // The outline the font gives for this code point serves as the reference box. A character
        // whose outline matches it in both bounds and path text is counted as missing.
        const auto missing = outlineOf (font, (juce::juce_wchar) 0x10FFFD);
        return ! glyph.isEmpty() && ! (glyph.getBounds() == missing.getBounds() && glyph.toString() == missing.toString());
    }

    /** The set number and its diamond, centred-left. A stand-in face without the
        diamond gets one drawn where the glyph would sit, rather than a box. */
    void drawSetNumber (juce::Graphics& g, const juce::String& setNumber, const juce::Font& font, juce::Rectangle<float> area)
    {
        constexpr juce::juce_wchar diamond = 0x25C6;

        if (fontHasGlyph (font, diamond))
        {
            // When the font has the diamond, it is drawn as text, two spaces after the number.
            g.drawText (setNumber + "  " + juce::String::charToString (diamond), area, juce::Justification::centredLeft, false);
            return;
        }

        const auto prefix = setNumber + "  ";
        g.drawText (prefix, area, juce::Justification::centredLeft, false);

        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (font, prefix, 0.0f, 0.0f);

        const auto h = font.getHeight();
        const auto half = 0.3f * h;
        // The diamond's centre lies one half-size past the end of the measured prefix. Its
        // half-width is 0.85 of that, so its left tip starts 0.15 × half beyond the spaces.
        const auto cx = area.getX() + glyphs.getBoundingBox (0, -1, true).getWidth() + half;
        // drawText centres a line of height h in the area, so the baseline is the centred line's
        // top plus the ascent. The diamond's centre sits 0.3h above that baseline, about where the
        // glyph would be.
        const auto baseline = area.getCentreY() - 0.5f * h + font.getAscent();
        const auto cy = baseline - 0.3f * h;

        juce::Path shape;
        shape.addQuadrilateral (cx, cy - half, cx + half * 0.85f, cy, cx, cy + half, cx - half * 0.85f, cy);
        g.fillPath (shape);
    }

    juce::String defaultReadout (float level)
    {
        // Below a twentieth the value would round to a signed zero; show a plain one.
        return juce::String (std::abs (level) < 0.05f ? 0.0f : -level, 1);
    }
}

//==============================================================================
juce::Path CardSurface::panelOutline()
{
    juce::Path panel;
    panel.addRoundedRectangle (panelArea(), 9.0f);
    return panel;
}

juce::Path CardSurface::bodyOutline()
{
    juce::Path body;
    body.addRoundedRectangle (juce::Rectangle<float> (1.5f, 1.5f, 437.0f, 611.0f), 17.0f);
    return body;
}

juce::Point<float> CardSurface::focus() const noexcept
{
    return hover ? mouse : restingFocus;
}

//==============================================================================
void CardSurface::paint (juce::Graphics& g)
{
    // Because of the short-circuit, prepare is never called while caching is off. With caching on,
    // a failed prepare falls back to the full paint below.
    const auto cached = cachesLayers && layers->prepare (g, *this);

    if (cached)
    {
        layers->drawUnderlay (g, *this);
    }
    else
    {
        paintBase (g);

        // This state is restored when the else block ends, so the panel clip applies only to the
        // grain and the foil.
        juce::Graphics::ScopedSaveState clipped (g);
        g.reduceClipRegion (panelOutline());
        paintGrain (g);
        paintFoil (g, panelArea());
    }

    {
        juce::Graphics::ScopedSaveState saved (g);

        if (cached)
        {
            // In the cached path the sparkles are painted here, clipped to the panel, instead of
            // by paintFoil. skipBackdropInterior first narrows the clip, and the check after it
            // skips the work when nothing is left to draw.
            layers->skipBackdropInterior (g);

            if (! g.isClipEmpty())
            {
                juce::Graphics::ScopedSaveState clipped (g);
                g.reduceClipRegion (panelOutline());
                paintSparkles (g);
            }
        }

        // This skips the outline, header and frame when the clip has come out empty.
        if (! g.isClipEmpty())
        {
            g.setColour (juce::Colours::black.withAlpha (0.35f));
            g.strokePath (panelOutline(), juce::PathStrokeType (1.0f));

            // The header is redrawn in the cached path only where the clip touches headerArea.
            // That is why headerArea must bound everything the header draws.
            if (! cached || g.clipRegionIntersects (headerArea))
                paintHeader (g);

            paintFrameUnder (g);
        }
    }

    // Painted after the saved state is restored, so the clip from skipBackdropInterior does not
    // apply here. In the cached path this draws only the parts whose area meets the clip.
    paintAboveFrame (g, cached);
}

void CardSurface::paintBase (juce::Graphics& g) const
{
    const auto& theme = spec.theme;
    const auto bounds = getLocalBounds().toFloat();

    g.setColour (theme.edge);
    // Three nested fills: the edge colour over the whole card, the body gradient inset by 1.5 px,
    // and the panel gradient inside panelOutline.
    g.fillRoundedRectangle (bounds, 18.0f);

    g.setGradientFill (juce::ColourGradient (theme.body.brighter (0.25f), 0.0f, 0.0f,
                                             theme.body.darker (0.15f), 440.0f, 614.0f, false));
    g.fillRoundedRectangle (bounds.reduced (1.5f), 17.0f);

    g.setGradientFill (juce::ColourGradient (theme.panelTop, 0.0f, 11.0f, theme.panelBottom, 0.0f, 603.0f, false));
    g.fillPath (panelOutline());
}

void CardSurface::paintGrain (juce::Graphics& g) const
{
    if (! spec.grain)
        return;

    // A fixed seed keeps the grain still from one paint to the next.
    juce::Random random (3);

    for (int i = 0; i < 420; ++i)
    {
        const auto t = random.nextFloat();
        const auto colour = random.nextBool() ? juce::Colours::white : juce::Colours::black;
        const auto alpha = random.nextFloat() * 0.03f + 0.035f;
        g.setColour (colour.withAlpha (alpha));
        // Lines are drawn at whole-pixel rows from 11 to 602 across the panel's width, with alphas
        // from 0.035 up to 0.065.
        g.drawHorizontalLine ((int) (t * 592.0f + 11.0f), 11.0f, 429.0f);
    }
}

void CardSurface::paintFrameUnder (juce::Graphics& g) const
{
    g.setColour (juce::Colours::black.withAlpha (0.35f));
    // The backdrop drawn over it starts at 57.5 and ends at 304.5. So this dark fill shows only as
    // half-pixel rims at the sides and a band from 304.5 to 307 below.
    g.fillRect (21.0f, 59.0f, 398.0f, 248.0f);

    g.setGradientFill (backdropGradient (spec.theme));
    g.fillRect (backdropArea);
}

void CardSurface::paintAboveFrame (juce::Graphics& g, bool onlyWhereSeen) const
{
    const auto& theme = spec.theme;

    g.setColour (juce::Colours::black.withAlpha (0.5f));
    // The rectangle sits half a pixel outside the picture bounds set in resized (26, 62, 388,
    // 238), so the 1-px line lands on whole pixels around it.
    g.drawRect (juce::Rectangle<float> (25.5f, 61.5f, 389.0f, 239.0f), 1.0f);

    if (! onlyWhereSeen || g.clipRegionIntersects (ribbonArea))
    {
        juce::Path ribbon;
        ribbon.startNewSubPath (59.0f, 309.0f);
        ribbon.lineTo (388.0f, 309.0f);
        ribbon.lineTo (381.0f, 326.0f);
        ribbon.lineTo (52.0f, 326.0f);
        ribbon.closeSubPath();

        juce::ColourGradient fill (theme.ribbonLeft, 52.0f, 0.0f, theme.ribbonRight, 388.0f, 0.0f, false);
        fill.addColour (0.5, theme.ribbonLeft.brighter (0.25f));
        g.setGradientFill (fill);
        g.fillPath (ribbon);

        g.setColour (juce::Colours::black.withAlpha (0.25f));
        g.strokePath (ribbon, juce::PathStrokeType (0.7f));

        g.setColour (theme.ribbonInk);
        g.setFont (gill (11.0f, "SemiBold Italic"));
        // The ribbon line reads as the card number, three spaces, then the ribbon text. It is just
        // the number when the description has no ribbon function.
        g.drawText (spec.number + "   " + (spec.ribbon ? spec.ribbon() : juce::String()),
                    juce::Rectangle<float> (52.0f, 309.0f, 336.0f, 17.0f), juce::Justification::centred, false);
    }

    if (onlyWhereSeen && ! g.clipRegionIntersects (lowerArea))
        return;

    g.setColour (theme.rule);

    // The loop starts at 1, so n rows get n − 1 rules, each on the top edge of a row below the
    // first.
    for (int i = 1; i < rows.size(); ++i)
        g.drawHorizontalLine (rows.getUnchecked (i)->getY(), 36.0f, 404.0f);

    g.setColour (theme.rule.withMultipliedAlpha (1.6f));
    // These two rules frame the slot strip that resized places from 548 to 574.
    g.drawHorizontalLine (544, 24.0f, 416.0f);
    g.drawHorizontalLine (578, 24.0f, 416.0f);

    // Each slot after the first gets a divider on its left edge, between y 551 and 571.
    for (int i = 1; i < slots.size(); ++i)
        g.drawVerticalLine (slots.getUnchecked (i)->getX(), 551.0f, 571.0f);

    g.setColour (theme.inkSoft);
    g.setFont (gill (9.5f, "SemiBold"));
    g.drawText (spec.illustrator, juce::Rectangle<float> (26.0f, 582.0f, 150.0f, 11.0f), juce::Justification::centredLeft, false);
    g.setFont (gill (9.5f, "Regular"));
    drawSetNumber (g, spec.setNumber, gill (9.5f, "Regular"), { 26.0f, 593.0f, 150.0f, 11.0f });

    g.setColour (theme.rule);
    g.drawRoundedRectangle (173.0f, 581.0f, 244.0f, 24.0f, 3.0f, 0.8f);

    g.setColour (theme.ink.withAlpha (0.85f));
    g.setFont (gill (9.4f, "Italic"));
    // The flavour text may wrap to at most two lines and is not shrunk to fit (minimum scale 1.0).
    g.drawFittedText (spec.flavour, juce::Rectangle<int> (176, 582, 238, 22), juce::Justification::centredLeft, 2, 1.0f);
}

//==============================================================================
juce::ColourGradient CardSurface::foilGradient (juce::Rectangle<float> area) const
{
    const auto f = focus();
    // At the resting focus the shift is (0.28 − 0.5) × 260 + (0.18 − 0.5) × 120 = −95.6. Pointer
    // movement across the card slides the rainbow by up to 260 px, and movement down it by up to
    // 120 px.
    const auto shift = (f.x / 440.0f - 0.5f) * 260.0f + (f.y / 614.0f - 0.5f) * 120.0f;

    const juce::Colour clear (0x00FFFFFF);
    // The gradient runs diagonally from 200 px left of the area's top-left corner to 200 px right
    // of its bottom-right corner, moved by the shift. Its clear ends let the rainbow fade out at
    // both sides.
    juce::ColourGradient foil (clear, area.getX() - 200.0f + shift, area.getY(),
                               clear, area.getRight() + 200.0f + shift, area.getBottom(), false);

    const auto striped = hasStripedFoil (spec.energy);
    const auto alpha = striped ? 0.15f : 0.13f;

    for (int k = 0; k < 8; ++k)
        foil.addColour (0.06 + 0.125 * k, juce::Colour (foilHues[k % 5]).withAlpha (alpha));

    // Transparent stops between the coloured ones cut the rainbow into bands.
    if (striped)
        for (int k = 0; k < 8; ++k)
            foil.addColour (0.12 + 0.125 * k, juce::Colour (foilHues[k % 5]).withAlpha (0.0f));

    return foil;
}

void CardSurface::paintFoil (juce::Graphics& g, juce::Rectangle<float> area) const
{
    g.setGradientFill (foilGradient (area));
    g.fillRect (area);

    paintSparkles (g);
}

void CardSurface::paintSparkles (juce::Graphics& g) const
{
    const auto f = focus();
    const auto peak = hover ? 0.85f : 0.4f;

    for (const auto& s : sparkles)
    {
        const auto d = std::hypot (s.x - f.x, s.y - f.y);
        // Strength falls linearly to zero at 190 px from the focus and is scaled by the peak.
        // Hovering at 95 px gives (1 − 0.5) × 0.85 = 0.425.
        const auto strength = juce::jlimit (0.0f, 1.0f, 1.0f - d / 190.0f) * peak;

        // Stars too faint to matter are not built at all: under hover, those more than about 188
        // px away.
        if (strength > 0.01f)
        {
            juce::Path star;
            // These are four-pointed stars with inner radius 0.25 × size and outer radius 1.6 ×
            // size.
            star.addStar ({ s.x, s.y }, 4, 0.25f * s.size, 1.6f * s.size, 0.0f);
            g.setColour (juce::Colours::white.withAlpha (strength));
            g.fillPath (star);
        }
    }
}

//==============================================================================
void CardSurface::paintHeader (juce::Graphics& g) const
{
    const auto& theme = spec.theme;

    {
        juce::Path tag;
        tag.startNewSubPath (22.0f, 16.0f);
        tag.lineTo (74.0f, 16.0f);
        tag.lineTo (68.0f, 30.0f);
        tag.lineTo (22.0f, 30.0f);
        tag.closeSubPath();

        g.setGradientFill (juce::ColourGradient (theme.ribbonLeft.brighter (0.2f), 22.0f, 0.0f,
                                                 theme.ribbonRight, 74.0f, 0.0f, false));
        g.fillPath (tag);

        g.setColour (theme.ribbonInk);
        g.setFont (gill (10.5f, "Bold Italic"));
        g.drawText (spec.stage, juce::Rectangle<float> (22.0f, 16.0f, 46.0f, 14.0f), juce::Justification::centred, false);
    }

    g.setColour (theme.ink);
    g.setFont (gill (31.0f, "Bold"));
    g.drawText (spec.title, juce::Rectangle<float> (24.0f, 26.0f, 250.0f, 34.0f), juce::Justification::centredLeft, false);

    drawEnergy (g, { 406.0f, 42.0f }, 14.0f, spec.energy);

    juce::String value, label;

    // When the description supplies a header function, its pair gives the value and the label.
    // Otherwise the readout is the negated level, labelled "GR".
    if (spec.header)
    {
        const auto readout = spec.header();
        value = readout.first;
        label = readout.second;
    }
    else
    {
        // The level is 0 when no levelSource is set.
        value = defaultReadout (levelSource ? levelSource() : 0.0f);
        label = "GR";
    }

    const auto valueFont = gill (32.0f, "Bold");
    const auto labelFont = gill (12.5f, "Bold");

    g.setColour (theme.ink);
    g.setFont (valueFont);
    g.drawText (value, juce::Rectangle<float> (276.0f, 24.0f, 110.0f, 36.0f), juce::Justification::centredRight, false);

    // The label box is at least 27 wide. It ends 3 px left of where the right-aligned value
    // starts: with a value 40 wide and a 27-wide label box, it spans 316 to 343.
    const auto labelWidth = juce::jmax (textWidth (labelFont, label) + 2.0f, 27.0f);
    const auto valueWidth = textWidth (valueFont, value);

    g.setFont (labelFont);
    g.drawText (label, juce::Rectangle<float> (386.0f - valueWidth - 3.0f - labelWidth, 37.0f, labelWidth, 16.0f),
                juce::Justification::bottomRight, false);
}

//==============================================================================
juce::ColourGradient CardSurface::glossGradient() const
{
    const auto f = focus();
    // Radial (the final argument is true), centred on the focus and fading out at about 325 px,
    // which is the length of (230, 230). It is brighter while hovering.
    return juce::ColourGradient (juce::Colours::white.withAlpha (hover ? 0.13f : 0.07f), f,
                                 juce::Colours::white.withAlpha (0.0f), f + juce::Point<float> (230.0f, 230.0f), true);
}

void CardSurface::paintOverChildren (juce::Graphics& g)
{
    // prepare runs again for this paint. When it succeeds, the cache draws the gloss and the live
    // path is skipped.
    if (cachesLayers && layers->prepare (g, *this))
    {
        layers->drawGloss (g, *this);
        return;
    }

    juce::Graphics::ScopedSaveState clipped (g);
    // The gloss is clipped to the card's rounded body, so it leaves the corners outside the body
    // alone.
    g.reduceClipRegion (bodyOutline());
    g.setGradientFill (glossGradient());
    g.fillRect (getLocalBounds());
}

} // namespace cardui
