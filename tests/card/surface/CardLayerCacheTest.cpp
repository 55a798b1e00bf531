// The card keeps its still layers, its foil and its gloss between paints. Whatever it
// keeps, the window must show the very pixels the card would draw afresh: tested on
// the plug-in's own card, through whole paints, through the regions a tick repaints,
// and after every kind of change the kept layers depend on.

#include "card/DirtyAreas.h"
#include "card/SurfaceTestSupport.h"
#include "card/SyntheticMouse.h"

#include "card/CardEditor.h"
#include "editor/PluginEditor.h"
#include "editor/display/SpirrowArt.h"

#include <gtest/gtest.h>

#include <limits>

using namespace surfacetest;

namespace
{
    struct Difference
    {
        int pixels = 0;
        int worst = 0;
        juce::Point<int> first{ -1, -1 };
        int leftmost = std::numeric_limits<int>::max(), rightmost = -1;
    };

    /** Every pixel of two renders, every channel, alpha included. */
    Difference compare (const juce::Image& a, const juce::Image& b)
    {
        Difference d;

        if (a.getBounds() != b.getBounds())
            return { -1, 255, {} };

        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
            {
                const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
                const auto worst =
                    juce::jmax (channelDistance (p, q), std::abs ((int) p.getAlpha() - (int) q.getAlpha()));

                if (worst > 0)
                {
                    if (d.pixels++ == 0)
                        d.first = { x, y };

                    d.worst = juce::jmax (d.worst, worst);
                    d.leftmost = juce::jmin (d.leftmost, x);
                    d.rightmost = juce::jmax (d.rightmost, x);
                }
            }

        return d;
    }

    std::ostream& operator<< (std::ostream& os, const Difference& d)
    {
        return os << d.pixels << " pixels differ, by up to " << d.worst << ", first at " << d.first.toString();
    }

    constexpr float displayClock = 2.25f;

    /** The plug-in's own card, whose display animates by painted frames: every render
        starts the display at the same moment. */
    struct Card
    {
        explicit Card (TarvenceAudioProcessor& p, cardui::Energy energy = cardui::Energy::blue, bool grain = false)
        {
            auto spec = editorui::makeCardSpec (p);
            spec.energy = energy;
            spec.grain = grain;
            editor = std::make_unique<cardui::CardEditor> (p, std::move (spec), nullptr);
        }

        juce::Image render (float density, bool cached)
        {
            editor->surface.cachesLayers = cached;
            display().clock = displayClock;
            return surfacetest::render (*editor, density);
        }

        editorui::SpirrowArt& display() { return *dynamic_cast<editorui::SpirrowArt*> (editor->surface.art.get()); }

        void hoverAt (juce::Point<float> p)
        {
            editor->surface.hover = true;
            editor->surface.mouse = p;
        }

        std::unique_ptr<cardui::CardEditor> editor;
    };

    using controltest::DirtyAreas;

    /** Paints only the dirty areas over an earlier render, as a window repaints. */
    void repaintDirty (cardui::CardEditor& editor, DirtyAreas& dirty, juce::Image& image, float density)
    {
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (density));
        g.reduceClipRegion (dirty.areas);
        dirty.areas.clear();
        editor.paintEntireComponent (g, true);
    }
} // namespace

//==============================================================================
TEST (CardLayerCache, KeptLayersGiveTheSamePixelsAsDrawingEveryLayer)
{
    TarvenceAudioProcessor processor;

    struct Look
    {
        cardui::Energy energy;
        bool grain;
    };

    // Blue has the smooth rainbow of most energies, dark the banded one.
    for (const auto look : { Look{ cardui::Energy::blue, false }, Look{ cardui::Energy::blue, true },
                             Look{ cardui::Energy::dark, false }, Look{ cardui::Energy::dark, true } })
    {
        Card card (processor, look.energy, look.grain);

        for (const auto density : { 1.0f, 2.0f })
        {
            for (const auto hovering : { false, true })
            {
                if (hovering)
                    card.hoverAt ({ 300.3f, 420.7f });

                const auto reference = card.render (density, false);
                const auto built = card.render (density, true);
                const auto kept = card.render (density, true);

                const auto what = ::testing::Message()
                                  << "energy " << (int) look.energy << ", grain " << look.grain << ", " << density
                                  << "x, " << (hovering ? "hovering" : "resting");
                EXPECT_EQ (compare (reference, built).pixels, 0)
                    << what << ", building: " << compare (reference, built);
                EXPECT_EQ (compare (reference, kept).pixels, 0) << what << ", reusing: " << compare (reference, kept);
            }
        }
    }
}

TEST (CardLayerCache, AMovedPointerRedrawsFoilSparklesAndGloss)
{
    TarvenceAudioProcessor processor;
    Card card (processor);

    card.hoverAt ({ 60.0f, 90.0f });
    card.render (2.0f, true);

    // On a sparkle-rich path, so stars light and fade between the two frames.
    for (const auto p : { juce::Point<float> (61.5f, 91.0f), { 250.0f, 480.0f }, { 410.0f, 600.0f } })
    {
        card.hoverAt (p);
        const auto kept = card.render (2.0f, true);
        EXPECT_EQ (compare (card.render (2.0f, false), kept).pixels, 0) << p.toString();
    }

    card.editor->surface.hover = false;
    card.editor->surface.mouse = {};
    const auto resting = card.render (2.0f, true);
    EXPECT_EQ (compare (card.render (2.0f, false), resting).pixels, 0) << "back at rest";
}

TEST (CardLayerCache, ATickRepaintsThePictureAndBandsOverTheKeptLayers)
{
    TarvenceAudioProcessor processor;
    Card card (processor);
    card.hoverAt ({ 200.0f, 150.0f });

    auto* dirty = new DirtyAreas();
    card.editor->setVisible (true);
    card.editor->setCachedComponentImage (dirty);

    const juce::Rectangle<int> header{ 14, 12, 412, 48 }, ribbon{ 50, 307, 340, 21 };

    /** A whole paint, then the display's next frame into the areas one tick marked dirty,
        then what that leaves on screen against the whole frame drawn afresh. */
    const auto repaintAfterTick = [&] (float density, bool cached, bool bands)
    {
        auto onScreen = card.render (density, cached);

        // The fourth tick polls the texts; reset, both bands count as changed.
        card.editor->tick = bands ? 3 : 0;
        card.editor->lastHeaderLevel = 1.0e9f;
        card.editor->lastRibbonText = {};
        dirty->areas.clear();
        card.editor->timerCallback();
        EXPECT_EQ (dirty->areas.containsRectangle (header), bands);

        card.display().clock = displayClock + 1.0f;
        repaintDirty (*card.editor, *dirty, onScreen, density);

        card.editor->surface.cachesLayers = false;
        card.display().clock = displayClock + 1.0f;
        return compare (render (*card.editor, density), onScreen);
    };

    for (const auto density : { 1.0f, 2.0f })
    {
        const auto pictureOnly = repaintAfterTick (density, true, false);
        EXPECT_EQ (pictureOnly.pixels, 0) << density << "x, the picture: " << pictureOnly;

        // Where a repainted band ends inside a shape, the renderer leaves the band's last
        // column a shade off what a whole paint gives; drawing every layer afresh does so
        // too, there and over more layers. Nowhere else may the kept layers show.
        const auto withBands = repaintAfterTick (density, true, true);
        const auto afresh = repaintAfterTick (density, false, true);
        EXPECT_LE (withBands.pixels, afresh.pixels) << density << "x: " << withBands << "; afresh: " << afresh;
        EXPECT_LE (withBands.worst, afresh.worst) << density << "x: " << withBands;

        if (withBands.pixels > 0)
        {
            const auto seam = juce::roundToInt ((float) header.getRight() * density) - 1;
            EXPECT_EQ (withBands.leftmost, seam) << density << "x: " << withBands;
            EXPECT_EQ (withBands.rightmost, seam) << density << "x: " << withBands;
        }
    }

    card.editor->setCachedComponentImage (nullptr);
}

//==============================================================================
TEST (CardLayerCache, NothingKeptOutlivesAChangeItDependsOn)
{
    TarvenceAudioProcessor processor;
    Card card (processor);
    card.hoverAt ({ 333.0f, 222.0f });

    const auto freshRender = [&processor, &card] (float density)
    {
        Card fresh (processor);
        fresh.editor->setSize (card.editor->getWidth(), card.editor->getHeight());
        fresh.editor->surface.hover = card.editor->surface.hover;
        fresh.editor->surface.mouse = card.editor->surface.mouse;
        return fresh.render (density, false);
    };

    const auto check = [&] (const char* change, float density)
    {
        const auto shown = card.render (density, true);
        const auto expected = freshRender (density);
        EXPECT_EQ (compare (expected, shown).pixels, 0) << change << ": " << compare (expected, shown);
    };

    card.render (1.0f, true);

    cardui::parameterWithId (processor, "frequency")->setValueNotifyingHost (0.8f);
    cardui::parameterWithId (processor, "range")->setValueNotifyingHost (1.0f);
    check ("values from the host", 1.0f);

    check ("a display of twice the density", 2.0f);

    card.editor->setSize (660, 921);
    check ("a window one and a half times the card", 1.0f);

    card.editor->setSize (880, 1228);
    check ("a window twice the card", 1.0f);

    // Below a scale of 1 every layer is drawn afresh; back at 1 the kept ones return.
    card.editor->setSize (330, 461);
    check ("a window three quarters of the card", 1.0f);

    card.editor->setSize (440, 614);
    check ("the window at the card's size again", 1.0f);

    // A typed value, committed with return.
    auto& row = *card.editor->surface.rows[0];
    controltest::SyntheticMouse (row).doubleClick ({ 200.0f, 14.0f });
    juce::TextEditor* entry = nullptr;

    for (auto* child : row.getChildren())
        if (auto* e = dynamic_cast<juce::TextEditor*> (child))
            entry = e;

    ASSERT_NE (entry, nullptr);
    entry->setText ("77", false);
    entry->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    ASSERT_EQ (row.getNumChildComponents(), 0) << "the entry stays open";
    check ("a typed value", 1.0f);
}
