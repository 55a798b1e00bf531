// The bundle's editor in a host that sizes the plug-in's window itself and passes the
// size straight to the view, without asking first: whatever the size, the whole card
// shows, undistorted and centred, and takes presses where it is drawn; on the card's
// ratio the window shows what it always did.

#include "card/CardEditor.h"
#include "card/GestureCounter.h"
#include "card/Rendering.h"
#include "editor/host/ForcedView.h"
#include "editor/host/HostRig.h"
#include "editor/host/ScreenGrab.h"
#include "editor/host/ScreenPointer.h"
#include "engine/PluginProcessor.h"
#include "host/HostedBundle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

using namespace hosttest;

namespace
{
    constexpr juce::uint32 frequencyId = 0x7BD3855Cu;
    const juce::Colour windowFill { 0xFF1C1C1E };

    /** In card coordinates: the middle of the display's plot, 322 units wide, where a
        press puts the frequency's flag in the middle of its range. */
    const juce::Point<double> plotMiddle { 26.0 + 30.0 + 161.0, 62.0 + 22.0 + 99.0 };
    constexpr double plotWidth = 322.0;

    /** Where the whole card should be in a window of this size, worked out apart from the
        editor: the largest scale that fits, centred. */
    struct Placement
    {
        Placement (int w, int h)
            : scale (std::min ((double) w / 440.0, (double) h / 614.0)),
              x (((double) w - 440.0 * scale) * 0.5),
              y (((double) h - 614.0 * scale) * 0.5)
        {
        }

        juce::Point<int> toWindow (juce::Point<double> card) const
        {
            return { juce::roundToInt (x + card.x * scale), juce::roundToInt (y + card.y * scale) };
        }

        double scale, x, y;
    };

    bool isFill (std::uint32_t pixel)
    {
        return controltest::channelDistance (juce::Colour (0xFF000000u | pixel), windowFill) <= 4;
    }

    /** The first and one past the last pixel along a row or a column that are not the window's fill. */
    juce::Range<int> cardAlong (const ScreenArea& area, bool row, int index)
    {
        const auto length = row ? area.width : area.height;
        auto at = [&] (int i) { return row ? area.at (i, index) : area.at (index, i); };

        int first = 0, end = length;

        while (first < length && isFill (at (first)))
            ++first;

        while (end > first && isFill (at (end - 1)))
            --end;

        return { first, end };
    }

    /** The window's area of the screen once it shows what the check looks for, or as it is
        after three seconds: a resize reaches the screen a few frames later, and later still
        on a busy machine. */
    template <typename Check>
    ScreenArea grabWhen (juce::Point<int> origin, int w, int h, Check check)
    {
        ScreenArea shown;

        for (int attempt = 0; attempt < 30; ++attempt)
        {
            pump (100);
            shown = grabScreen (origin.x, origin.y, w, h);

            if (shown.pixels.size() == (size_t) (w * h) && check (shown))
                break;
        }

        return shown;
    }

    /** Which of the sizes fit on the screen the windows open on. The private screen is
        made large enough for all of them; one named to watch the tests on may be smaller,
        and a window it cannot show whole is left out rather than failed on what the screen
        could not show. The test then ends skipped, naming the sizes it left out. */
    struct ScreenRoom
    {
        /** True when the window lies wholly on the screen. */
        bool shows (juce::Rectangle<int> window)
        {
            if (juce::Rectangle<int> (screen.width, screen.height).contains (window))
                return true;

            const auto size = juce::String (window.getWidth()) + " x " + juce::String (window.getHeight());

            if (watchedDisplay().isEmpty())
                ADD_FAILURE() << "the private screen (" << describe() << ") is too small for a " << size << " window";
            else
                leftOut.add (size);

            return false;
        }

        /** In a corner away from every window the tests open, where none of them sees it. */
        juce::Point<int> corner() const { return { screen.width - 1, screen.height - 1 }; }

        juce::String describe() const { return juce::String (screen.width) + " x " + juce::String (screen.height); }

        void skipIfAnyLeftOut() const
        {
            if (! leftOut.isEmpty())
                GTEST_SKIP() << "left out on this " << describe() << " screen, too small to show the window whole: "
                             << leftOut.joinIntoString (", ");
        }

        ScreenSize screen = screenSize();
        juce::StringArray leftOut;
    };
} // namespace

//==============================================================================
TEST (ForcedSize, TheWholeCardShowsCentredAndTheFlagTakesAPressWhereItIsDrawn)
{
    auto instance = loadPrepared();
    ASSERT_NE (instance, nullptr);
    auto* frequency = findHostedParameter (*instance, frequencyId);
    ASSERT_NE (frequency, nullptr);

    ForcedView view (*instance);
    ASSERT_TRUE (view.isOpen());

    ScreenPointer pointer;
    ASSERT_TRUE (pointer.isReady());
    ScreenRoom room;

    struct Size
    {
        int w, h;
    };

    for (const auto size : { Size { 800, 700 }, Size { 700, 1000 }, Size { 330, 900 }, Size { 2000, 500 } })
    {
        SCOPED_TRACE (juce::String (size.w) + " x " + juce::String (size.h));
        pointer.moveTo (room.corner());
        frequency->setValueNotifyingHost (0.2f);

        view.forceSize (size.w, size.h);
        const auto origin = view.screenPosition();

        if (! room.shows ({ origin.x, origin.y, size.w, size.h }))
            continue;

        // Across the card's middle and down it, the card starts and ends where it should:
        // all of it is on the screen, at its own ratio.
        const Placement card (size.w, size.h);
        const auto middle = card.toWindow ({ 220.0, 307.0 });
        const auto fits = [&] (const ScreenArea& area)
        {
            const auto across = cardAlong (area, true, middle.y), down = cardAlong (area, false, middle.x);
            return std::abs (across.getStart() - card.x) <= 1.5 && std::abs (down.getStart() - card.y) <= 1.5
                   && std::abs (across.getEnd() - (card.x + 440.0 * card.scale)) <= 1.5
                   && std::abs (down.getEnd() - (card.y + 614.0 * card.scale)) <= 1.5;
        };

        const auto shown = grabWhen (origin, size.w, size.h, fits);
        ASSERT_EQ (shown.pixels.size(), (size_t) (size.w * size.h)) << "the window could not be read from the screen";

        const auto across = cardAlong (shown, true, middle.y);
        const auto down = cardAlong (shown, false, middle.x);

        EXPECT_NEAR (across.getStart(), card.x, 1.5);
        EXPECT_NEAR (across.getEnd(), card.x + 440.0 * card.scale, 1.5);
        EXPECT_NEAR (down.getStart(), card.y, 1.5);
        EXPECT_NEAR (down.getEnd(), card.y + 614.0 * card.scale, 1.5);
        EXPECT_NEAR ((double) across.getLength() / (double) down.getLength(), 440.0 / 614.0, 3.0 / (614.0 * card.scale));

        // Near its top (the header) and its bottom (the footer), the card is there.
        for (const auto probe : { juce::Point<double> (220.0, 6.0), { 220.0, 608.0 }, { 40.0, 600.0 }, { 400.0, 20.0 } })
        {
            const auto at = card.toWindow (probe);
            EXPECT_FALSE (isFill (shown.at (at.x, at.y))) << "card " << probe.toString() << " at " << at.toString();
        }

        // A press on the flag's drawn place: one gesture, to the middle of the range.
        controltest::GestureCounter gesture (*frequency);
        pointer.moveTo (origin + card.toWindow (plotMiddle));
        pointer.button (true);
        pointer.button (false);
        waitFor ([&] { return gesture.ends >= 1; });

        EXPECT_TRUE (gesture.sawGestures (1)) << gesture.begins << " begins, " << gesture.ends << " ends";
        EXPECT_NEAR (frequency->getValue(), 0.5, 1.5 / (plotWidth * card.scale));
    }

    pointer.moveTo (room.corner());
    room.skipIfAnyLeftOut();
}

TEST (ForcedSize, OnTheCardsRatioTheWindowShowsWhatTheWidthsScaleAlwaysShowed)
{
    auto instance = loadPrepared();
    ASSERT_NE (instance, nullptr);

    ScreenPointer pointer;
    ASSERT_TRUE (pointer.isReady());
    ScreenRoom room;
    pointer.moveTo (room.corner());

    ForcedView view (*instance);
    ASSERT_TRUE (view.isOpen());

    // The same card in this process, to be placed as every size was before a host could
    // force one: scaled by the window's width and nothing else.
    TarvenceAudioProcessor processor;
    processor.prepareToPlay (hostRate, hostBlockSize);
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    auto* cardEditor = dynamic_cast<cardui::CardEditor*> (editor.get());
    ASSERT_NE (cardEditor, nullptr);

    // Twice the card's size, and the size the VST3 wrapper makes of the smallest height by
    // rounding its width up to whole pixels (330.4 to 331).
    for (const auto& [w, h] : { std::pair { 880, 1228 }, std::pair { 331, 461 } })
    {
        SCOPED_TRACE (juce::String (w) + " x " + juce::String (h));
        view.forceSize (w, h);

        const auto origin = view.screenPosition();

        if (! room.shows ({ origin.x, origin.y, w, h }))
            continue;

        const auto widthScale = (float) ((double) w / 440.0);
        cardEditor->setSize (w, h);
        cardEditor->surface.setTransform (juce::AffineTransform::scale (widthScale));

        juce::Image reference (juce::Image::ARGB, w, h, true);
        {
            juce::Graphics g (reference);
            cardEditor->paintEntireComponent (g, true);
        }

        // The display's picture animates from frame to frame; everything else is still.
        const auto picture = juce::Rectangle<float> (26.0f, 62.0f, 388.0f, 238.0f)
                                 .transformedBy (juce::AffineTransform::scale (widthScale))
                                 .getSmallestIntegerContainer()
                                 .expanded (1);
        int compared = 0, differing = 0;
        juce::Point<int> firstDifference;

        const auto compare = [&] (const ScreenArea& area)
        {
            compared = differing = 0;

            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                {
                    if (picture.contains (x, y))
                        continue;

                    ++compared;

                    if (area.at (x, y) != (reference.getPixelAt (x, y).getARGB() & 0xFFFFFFu) && differing++ == 0)
                        firstDifference = { x, y };
                }

            return differing == 0;
        };

        const auto shown = grabWhen (origin, w, h, compare);
        ASSERT_EQ (shown.pixels.size(), (size_t) (w * h)) << "the window could not be read from the screen";

        EXPECT_TRUE (compare (shown)) << differing << " of " << compared << " differ, the first at "
                                      << firstDifference.toString();
    }

    room.skipIfAnyLeftOut();
}
