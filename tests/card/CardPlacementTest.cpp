// Where the card goes in its window: filling it across on the card's ratio, as it always
// has, and whole, centred and undistorted in any size a host forces on the window.

#include "SurfaceTestSupport.h"
#include "SyntheticMouse.h"

#include "card/CardEditor.h"

#include <gtest/gtest.h>

using namespace surfacetest;
using cardui::CardEditor;
using controltest::eventOn;

namespace
{
    const juce::Colour windowFill { 0xFF1C1C1E };

    struct Size
    {
        int w, h;
    };

    juce::String describe (Size s) { return juce::String (s.w) + " x " + juce::String (s.h); }

    /** Sizes on the card's ratio: exact, as the editor's constrainer rounds them, and as
        the VST3 wrapper rounds a constrained 461 px high window (a width of 330.4 up to 331). */
    const Size onRatio[] { { 440, 614 }, { 880, 1228 }, { 660, 921 }, { 330, 461 }, { 331, 461 }, { 441, 616 } };

    /** Sizes a host may force on the window from its frame, without asking first. */
    const Size forced[] { { 800, 700 }, { 700, 1000 }, { 330, 900 }, { 2000, 500 }, { 330, 500 }, { 443, 614 } };

    cardui::CardSpec fullCard()
    {
        cardui::CardSpec spec;
        spec.title = "Placed";
        spec.rows = plainRows (7);
        spec.slots = staticSlots (3);
        spec.flavour = "A line of flavour text along the foot of the card.";
        return spec;
    }

    struct Placement : public ::testing::Test
    {
        std::unique_ptr<CardEditor> make()
        {
            return std::make_unique<CardEditor> (processor, fullCard(), nullptr);
        }

        /** The card's 440 x 614 in window units. */
        static juce::Rectangle<float> drawnCard (const CardEditor& editor)
        {
            return juce::Rectangle<float> (440.0f, 614.0f).transformedBy (editor.surface.getTransform());
        }

        TarvenceAudioProcessor processor;
    };
} // namespace

//==============================================================================
TEST_F (Placement, OnTheCardsRatioTheWindowShowsTheSamePixelsAsWhenTheCardFilledItsWidth)
{
    auto editor = make();
    auto reference = make();

    for (const auto size : onRatio)
    {
        SCOPED_TRACE (describe (size));
        editor->setSize (size.w, size.h);

        // The placement every size had before hosts could force one: the width's scale.
        reference->setSize (size.w, size.h);
        reference->surface.setTransform (juce::AffineTransform::scale ((float) ((double) size.w / 440.0)));

        const auto placed = render (*editor);
        const auto widthScaled = render (*reference);
        int differing = 0;

        for (int y = 0; y < placed.getHeight(); ++y)
            for (int x = 0; x < placed.getWidth(); ++x)
                differing += placed.getPixelAt (x, y) != widthScaled.getPixelAt (x, y) ? 1 : 0;

        EXPECT_EQ (differing, 0);
    }
}

TEST_F (Placement, AForcedSizeShowsTheWholeCardCentredAtTheLargestScaleThatFits)
{
    auto editor = make();

    // At one device pixel per unit, and at the densities a host's scale factor gives.
    for (const auto deviceScale : { 1.0f, 1.25f, 1.5f, 2.0f })
    {
        editor->setScaleFactor (deviceScale);

        for (const auto size : forced)
        {
            SCOPED_TRACE (describe (size) + " at " + juce::String (deviceScale));
            editor->setSize (size.w, size.h);

            const auto t = editor->surface.getTransform();
            const auto scale = juce::jmin ((float) size.w / 440.0f, (float) size.h / 614.0f);
            EXPECT_FLOAT_EQ (t.mat00, scale);
            EXPECT_FLOAT_EQ (t.mat11, scale);
            EXPECT_EQ (t.mat01, 0.0f);
            EXPECT_EQ (t.mat10, 0.0f);

            // Centred to the nearest whole device pixel, so the cached layers are copied, not
            // resampled: the two margins differ by one device pixel at most.
            EXPECT_NEAR (t.mat02 * deviceScale, std::round (t.mat02 * deviceScale), 1.0e-3f);
            EXPECT_NEAR (t.mat12 * deviceScale, std::round (t.mat12 * deviceScale), 1.0e-3f);

            const auto card = drawnCard (*editor);
            EXPECT_NEAR (card.getX(), (float) size.w - card.getRight(), 1.0f / deviceScale + 1.0e-3f);
            EXPECT_NEAR (card.getY(), (float) size.h - card.getBottom(), 1.0f / deviceScale + 1.0e-3f);
            EXPECT_GE (card.getX(), 0.0f);
            EXPECT_GE (card.getY(), 0.0f);
            EXPECT_LE (card.getRight(), (float) size.w + 1.0e-3f);
            EXPECT_LE (card.getBottom(), (float) size.h + 1.0e-3f);
        }
    }
}

TEST_F (Placement, AForcedSizeDrawsTheCardAsItIsDrawnAloneWithTheWindowsFillAroundIt)
{
    auto editor = make();

    for (const auto size : forced)
    {
        SCOPED_TRACE (describe (size));
        editor->setSize (size.w, size.h);

        const auto t = editor->surface.getTransform();
        const auto dx = juce::roundToInt (t.mat02), dy = juce::roundToInt (t.mat12);
        const auto window = render (*editor);
        const auto card = render (editor->surface, t.mat00);

        int compared = 0, differing = 0;

        for (int y = 0; y < card.getHeight() - 1; y += 3)
            for (int x = 0; x < card.getWidth() - 1; x += 3)
            {
                ++compared;
                differing += channelDistance (window.getPixelAt (x + dx, y + dy), card.getPixelAt (x, y)) > 8 ? 1 : 0;
            }

        EXPECT_LT (differing, compared / 200);

        // The card reaches its top and bottom rows, and only the window's own fill lies beyond.
        const auto drawn = drawnCard (*editor);
        const auto middle = juce::roundToInt (drawn.getCentreX());
        EXPECT_GT (channelDistance (window.getPixelAt (middle, (int) std::ceil (drawn.getY())), windowFill), 40);
        EXPECT_GT (channelDistance (window.getPixelAt (middle, (int) drawn.getBottom() - 1), windowFill), 40);

        // The resizer in the window's corner draws over whatever is there.
        juce::RectangleList<int> outside (window.getBounds());
        outside.subtract (drawn.getSmallestIntegerContainer());
        outside.subtract (window.getBounds().removeFromBottom (18).removeFromRight (18));
        int notFill = 0, fill = 0;

        for (const auto& area : outside)
            for (int y = area.getY(); y < area.getBottom(); ++y)
                for (int x = area.getX(); x < area.getRight(); ++x)
                {
                    ++fill;
                    notFill += window.getPixelAt (x, y) != windowFill ? 1 : 0;
                }

        EXPECT_EQ (notFill, 0) << "of " << fill;
    }
}

TEST_F (Placement, ThePointerAndHitTestingFollowTheCardWhereItIsDrawn)
{
    auto editor = make();

    // Only a visible window finds the components under a point.
    editor->setVisible (true);

    for (const auto size : forced)
    {
        SCOPED_TRACE (describe (size));
        editor->setSize (size.w, size.h);
        const auto toWindow = editor->surface.getTransform();

        // Each row and slot takes the presses at its drawn place.
        std::vector<juce::Component*> controls (editor->surface.rows.begin(), editor->surface.rows.end());
        controls.insert (controls.end(), editor->surface.slots.begin(), editor->surface.slots.end());

        for (auto* control : controls)
        {
            const auto drawnAt = control->getBounds().getCentre().toFloat().transformedBy (toWindow).roundToInt();
            auto* hit = editor->getComponentAt (drawnAt);
            EXPECT_TRUE (hit == control || control->isParentOf (hit)) << drawnAt.toString();
        }

        // The foil follows the pointer in card coordinates.
        const auto onCard = juce::Point<float> (100.0f, 300.0f).transformedBy (toWindow);
        editor->mouseMove (eventOn (*editor, onCard));
        EXPECT_TRUE (editor->surface.hover);
        EXPECT_NEAR (editor->surface.mouse.x, 100.0f, 1.0e-3f);
        EXPECT_NEAR (editor->surface.mouse.y, 300.0f, 1.0e-3f);

        // Over the fill beside or below the card, the pointer has left it.
        const auto drawn = drawnCard (*editor);
        const auto beside = drawn.getX() >= 2.0f ? juce::Point<float> (drawn.getX() * 0.5f, drawn.getCentreY())
                                                 : juce::Point<float> (drawn.getCentreX(), drawn.getY() * 0.5f);
        editor->mouseMove (eventOn (*editor, beside));
        EXPECT_FALSE (editor->surface.hover) << beside.toString();
        EXPECT_EQ (editor->surface.mouse, juce::Point<float>());
    }
}
