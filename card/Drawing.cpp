/*
 * Picks the card's two fonts once from the installed families and draws three effects used across
 * the card. A ResolvedFace takes the first installed family from a preference list, then maps each
 * of the six card styles to the closest style that family offers. It scores candidates with
 * traitsOf's weight, italic and width flags, and gill and rounded build fonts from those cached
 * faces. crescent fills a rim band by even-odd filling inside a clip, holo builds a ten-stop
 * gradient that rotates with a phase, and wobble flattens a path and pushes its points along the
 * normals by two sines of arc length.
 */
#include "Drawing.h"

#include <array>
#include <cmath>
#include <cstring>
#include <limits>

namespace cardui
{

namespace
{
    //==============================================================================
    struct StyleTraits
    {
        // Weight on the 100 to 900 scale; it stays 400 when the name gives no weight, as for
        // "Regular" or "Italic".
        int weight = 400;
        bool italic = false;
        bool altered = false; // condensed, expanded and the like: a different shape altogether
    };

    // Traits are read by substring after lowercasing and dropping spaces, hyphens and underscores,
    // so "Semi Bold" and "semi-bold" both become "semibold".
    StyleTraits traitsOf (const juce::String& style)
    {
        const auto s = style.toLowerCase().removeCharacters (" -_");
        StyleTraits t;

        t.italic = s.contains ("italic") || s.contains ("oblique");
        t.altered = s.contains ("cond") || s.contains ("narrow") || s.contains ("expanded")
                     || s.contains ("extended") || s.contains ("wide");

        // Longer names first, so that "semibold" is not read as "bold".
        if      (s.contains ("thin") || s.contains ("hairline"))                          t.weight = 100;
        else if (s.contains ("extralight") || s.contains ("ultralight"))                  t.weight = 200;
        else if (s.contains ("semibold") || s.contains ("demibold"))                      t.weight = 600;
        else if (s.contains ("extrabold") || s.contains ("ultrabold"))                    t.weight = 800;
        else if (s.contains ("black") || s.contains ("heavy"))                            t.weight = 900;
        else if (s.contains ("light"))                                                    t.weight = 300;
        else if (s.contains ("medium"))                                                   t.weight = 500;
        else if (s.contains ("bold"))                                                     t.weight = 700;

        return t;
    }

    // Returns wanted unchanged when the list is empty (the system-default case, where no styles
    // were fetched) or holds it exactly; otherwise the cheapest style wins, with the first one
    // winning a tie.
    juce::String nearestStyle (const juce::StringArray& available, const juce::String& wanted)
    {
        if (available.isEmpty() || available.contains (wanted))
            return wanted;

        const auto target = traitsOf (wanted);
        juce::String best;
        auto bestCost = std::numeric_limits<int>::max();

        for (const auto& style : available)
        {
            const auto t = traitsOf (style);
            // Example: wanting SemiBold (600) from Medium (500) and Bold (700), Medium costs 200 +
            // 1 = 201 and Bold costs 200, so Bold wins. A weight gap costs at most 1601, so a
            // width mismatch (5000) always outweighs it, and an italic mismatch (10000) outweighs
            // both together.
            auto cost = std::abs (t.weight - target.weight) * 2;

            if (t.weight < target.weight)
                ++cost; // of two equally near weights, the heavier reads closer on a card

            if (t.italic != target.italic)  cost += 10000;
            if (t.altered != target.altered) cost += 5000;

            if (cost < bestCost)
            {
                bestCost = cost;
                best = style;
            }
        }

        // With a non-empty list this is never empty: every cost stays far below the starting
        // maximum, so the first style is always taken.
        return best;
    }

    //==============================================================================
    /** A family picked once from the installed ones, with the styles the card asks
        for already mapped onto the styles that family has. */
    struct ResolvedFace
    {
        juce::String family;
        juce::StringArray styles;

        static constexpr std::array<const char*, 6> cardStyles { "Regular", "Italic", "SemiBold",
                                                                 "SemiBold Italic", "Bold", "Bold Italic" };
        std::array<juce::String, cardStyles.size()> mapped;

        // Queries the installed fonts; gillFace and roundedFace keep their faces in function
        // statics, so this runs once per face, on first use.
        ResolvedFace (std::initializer_list<const char*> wantedFamilies)
        {
            const auto installed = juce::Font::findAllTypefaceNames();

            for (auto* candidate : wantedFamilies)
            {
                // The order of wantedFamilies is the order of preference.
                if (installed.contains (candidate))
                {
                    family = candidate;
                    break;
                }
            }

            // Nothing we know of: the system's sans serif at least keeps text visible.
            if (family.isEmpty())
                family = juce::Font::getDefaultSansSerifFontName();
            else
                styles = juce::Font::findAllTypefaceStyles (family);

            // When no listed family was found, styles stays empty, so each card style maps to its
            // own name.
            for (size_t i = 0; i < cardStyles.size(); ++i)
                mapped[i] = nearestStyle (styles, cardStyles[i]);
        }

        // The six card styles come from the table by exact name; any other name is resolved again
        // on every call.
        juce::String styleFor (const char* wanted) const
        {
            for (size_t i = 0; i < cardStyles.size(); ++i)
                if (std::strcmp (cardStyles[i], wanted) == 0)
                    return mapped[i];

            return nearestStyle (styles, wanted);
        }
    };

    const ResolvedFace& gillFace()
    {
        // Gill Sans on macOS, Gill Sans MT where Office put it, else the ADF look-alikes.
        static const ResolvedFace face { "Gill Sans", "Gill Sans MT", "Gillius ADF", "Gillius ADF No2" };
        return face;
    }

    const ResolvedFace& roundedFace()
    {
        // Comfortaa (Debian's fonts-comfortaa) has the round terminals and even stroke
        // of Arial Rounded's bold numerals.
        static const ResolvedFace face { "Arial Rounded MT Bold", "Comfortaa" };
        return face;
    }

    //==============================================================================
    constexpr std::array<juce::uint32, 5> hues { 0xFFB48CFF,   // violet
                                                 0xFF7FE9FF,   // cyan
                                                 0xFF8DFFC8,   // mint
                                                 0xFFFFE07A,   // yellow
                                                 0xFFFF8FD8 }; // pink
}

//==============================================================================
juce::Font gill (float size, const char* style)
{
    const auto& face = gillFace();
    return juce::Font (face.family, face.styleFor (style), size);
}

juce::Font rounded (float size)
{
    const auto& face = roundedFace();

    // Arial Rounded MT Bold is a single-style family already drawn bold; a stand-in
    // has to be asked for its bold.
    const auto style = face.family == "Arial Rounded MT Bold" ? juce::String ("Regular")
                                                              : face.styleFor ("Bold");
    return juce::Font (face.family, style, size);
}

//==============================================================================
void crescent (juce::Graphics& g, const juce::Path& shape, float dx, float dy, const juce::FillType& fill)
{
    // Restores the clip region and fill on return, which is how the caller's graphics state is
    // left unchanged.
    juce::Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (shape, juce::AffineTransform());

    // Under the even-odd rule, the area inside both the big rectangle and the shifted shape is a
    // hole. Clipped to the shape, only the part the shifted copy misses is filled. For example, a
    // circle shifted by (0, 3) leaves a thin band along its top edge.
    juce::Path band;
    band.addRectangle (shape.getBounds().expanded (40.0f));
    band.addPath (shape, juce::AffineTransform::translation (dx, dy));
    band.setUsingNonZeroWinding (false);

    g.setFillType (fill);
    g.fillPath (band);
}

juce::ColourGradient holo (juce::Point<float> start, juce::Point<float> end, float alpha, bool striped, float phase)
{
    // Striped gradients have transparent ends, and every odd stop is also transparent, which
    // splits the rainbow into bands.
    const auto endAlpha = striped ? 0.0f : alpha;
    const auto endColour = juce::Colour (hues[0]).withAlpha (endAlpha);

    // Both ends carry the first hue; the ten stops are kept inside 0.01 to 0.99, so they never
    // replace the ends.
    juce::ColourGradient gradient (endColour, start, endColour, end, false);

    for (int i = 0; i < 10; ++i)
    {
        // Example: with phase 0.25, stop 0 sits at 0.25 and stop 8 at fmod (1.05, 1) = 0.05. Stop
        // i takes hue (i + 1) % 5, so the five hues run twice across the gradient.
        const auto position = juce::jlimit (0.01, 0.99, std::fmod (i / 10.0 + (double) phase, 1.0));
        const auto stopAlpha = (striped && (i % 2) == 1) ? 0.0f : alpha;
        gradient.addColour (position, juce::Colour (hues[(size_t) ((i + 1) % 5)]).withAlpha (stopAlpha));
    }

    return gradient;
}

juce::Path wobble (const juce::Path& shape, float amplitude, float phase)
{
    // The displacement depends only on arc length, so it flows on across segments. Its two sines
    // have wavelengths of about 88 and 33 units and reach at most amplitude. Phase drives them at
    // different rates, so the wiggle changes shape rather than only sliding.
    const auto offsetAt = [amplitude, phase] (float s)
    {
        return amplitude * (0.6f * std::sin (0.071f * s + phase) + 0.4f * std::sin (0.19f * s + 2.3f * phase));
    };

    juce::Path result;
    // Curves become straight segments within 0.4 units, so the sideways push is applied to lines
    // only.
    juce::PathFlatteningIterator it (shape, juce::AffineTransform(), 0.4f);

    float s = 0.0f;
    int lastIndex = -1;

    while (it.next())
    {
        const juce::Point<float> p1 (it.x1, it.y1), p2 (it.x2, it.y2);
        const auto delta = p2 - p1;
        const auto length = delta.getDistanceFromOrigin();
        // Unit normal of the segment; a zero-length segment gets no push instead of a division by
        // zero.
        const auto normal = length > 0.0f ? juce::Point<float> (-delta.y, delta.x) / length
                                          : juce::Point<float>();

        // The iterator's subPathIndex counts segments within a sub-path and restarts
        // at 0 after every move; the closing segment repeats the index before it.
        const auto opensSubPath = it.subPathIndex == 0 && ! (it.closesSubPath && lastIndex == 0);
        lastIndex = it.subPathIndex;

        // The isEmpty test makes sure the first lineTo always has a start point.
        if (opensSubPath || result.isEmpty())
            result.startNewSubPath (p1 + normal * offsetAt (s));

        // Each segment is cut into pieces about 4 units long, with at least one. A 10-unit segment
        // gets 2 pieces, placed at t = 0.5 and t = 1.
        const auto steps = juce::jmax (1, (int) (length / 4.0f));

        for (int j = 1; j <= steps; ++j)
        {
            const auto t = (float) j / (float) steps;
            // Each segment's start is not added again: it equals the previous end at the same arc
            // length, so pieces join without steps.
            result.lineTo (p1 + delta * t + normal * offsetAt (s + length * t));
        }

        s += length;

        if (it.closesSubPath)
            result.closeSubPath();
    }

    return result;
}

} // namespace cardui
