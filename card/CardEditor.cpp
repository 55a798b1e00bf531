#include "card/CardEditor.h"

#include <algorithm>
#include <cmath>

namespace cardui
{

const juce::Rectangle<int> CardEditor::headerBand { 14, 12, 412, 48 };
const juce::Rectangle<int> CardEditor::ribbonBand { 50, 307, 340, 21 };

//==============================================================================
CardEditor::CardEditor (juce::AudioProcessor& processorToEdit, CardSpec spec, VuFeed* feedToUse)
    : juce::AudioProcessorEditor (processorToEdit),
      feed (feedToUse != nullptr ? feedToUse : &defaultFeed),
      surface (processorToEdit, std::move (spec), *feed)
{
    surface.levelSource = [this] { return shownLevel; };

    addAndMakeVisible (surface);
    surface.addMouseListener (this, true);

    setResizable (true, true);

    if (auto* bounds = getConstrainer())
        bounds->setFixedAspectRatio ((double) (440.0f / 614.0f));

    setResizeLimits (330, 461, 880, 1228);
    setSize (CardSurface::cardWidth, CardSurface::cardHeight);

    shownLevel = feed->gainReduction.load();
    startTimerHz (60);
}

CardEditor::~CardEditor()
{
    // No tick may reach the surface while the members below are torn down.
    stopTimer();
    surface.removeMouseListener (this);
}

//==============================================================================
void CardEditor::paint (juce::Graphics& g)
{
    // The card's opaque edge covers the window but for its rounded corners: leave
    // out what it would paint straight over. A unit in from the card's sides, since
    // the renderer leaves a shape that ends where the window does a shade short of
    // full in the last column.
    if (surface.cachesLayers && surface.spec.theme.edge.isOpaque())
    {
        for (const auto& band : { juce::Rectangle<float> (1.0f, 19.0f, 438.0f, 576.0f),
                                  juce::Rectangle<float> (19.0f, 1.0f, 402.0f, 612.0f) })
        {
            const auto covered = band.transformedBy (surface.getTransform());
            g.excludeClipRegion (juce::Rectangle<int>::leftTopRightBottom (
                (int) std::ceil (covered.getX()), (int) std::ceil (covered.getY()),
                (int) std::floor (covered.getRight()), (int) std::floor (covered.getBottom())));
        }
    }

    g.fillAll (juce::Colour (0xFF1C1C1E));
}

void CardEditor::resized()
{
    placeCardInWindow();
}

// A host's scale, or the screen the window went onto, changes how many device pixels
// a shift of the card spans without changing the window's size.
void CardEditor::parentHierarchyChanged()
{
    placeCardInWindow();
}

void CardEditor::setScaleFactor (float newScale)
{
    juce::AudioProcessorEditor::setScaleFactor (newScale);
    placeCardInWindow();
}

void CardEditor::placeCardInWindow()
{
    auto pixelsPerUnit = juce::Component::getApproximateScaleFactorForComponent (this)
                         * juce::Desktop::getInstance().getGlobalScaleFactor();

    if (auto* peer = getPeer())
        pixelsPerUnit *= (float) peer->getPlatformScaleFactor();

    surface.setTransform (placeCard (getWidth(), getHeight(), pixelsPerUnit));
}

juce::AffineTransform CardEditor::placeCard (int width, int height, float pixelsPerUnit)
{
    const auto widthScale = (double) width / 440.0;

    // A window on the card's ratio but for the rounding of its sides to whole pixels
    // (the constrainer rounds to the nearest, the VST3 wrapper rounds a width up) is
    // filled across, as it always was. Fitting the card into it instead would open a
    // hairline of the dark fill beside it, or shift all of it by part of a pixel.
    if (std::abs ((double) width - (double) height * 440.0 / 614.0) < 1.0)
        return juce::AffineTransform::scale ((float) widthScale);

    // Any other size is one a host forced on the window without asking: the whole
    // card at the largest scale that fits, undistorted, and centred. The shift is kept
    // to whole device pixels, where the cached layers are copied rather than resampled.
    const auto scale = std::min (widthScale, (double) height / 614.0);
    const auto pixels = pixelsPerUnit > 0.0f ? (double) pixelsPerUnit : 1.0;
    const auto centred = [pixels] (double room) { return std::round (room * 0.5 * pixels) / pixels; };

    return juce::AffineTransform::scale ((float) scale)
        .translated ((float) centred ((double) width - 440.0 * scale), (float) centred ((double) height - 614.0 * scale));
}

//==============================================================================
void CardEditor::followPointer (const juce::MouseEvent& e)
{
    surface.mouse = e.getEventRelativeTo (&surface).position;
    surface.hover = true;
    surface.repaint();
}

void CardEditor::leaveCard()
{
    surface.mouse = {};
    surface.hover = false;
    surface.repaint();
}

void CardEditor::mouseMove (const juce::MouseEvent& e)
{
    // Around a card drawn smaller than its window lies only the window's fill: a
    // pointer there has left the card as surely as one outside the window.
    if (! surface.getLocalBounds().toFloat().contains (e.getEventRelativeTo (&surface).position))
    {
        if (surface.hover)
            leaveCard();

        return;
    }

    followPointer (e);
}

void CardEditor::mouseDrag (const juce::MouseEvent& e)
{
    followPointer (e);
}

void CardEditor::mouseExit (const juce::MouseEvent& e)
{
    // An exit onto one of the card's own children is not leaving the card. The
    // point stays unrounded: truncated, anything less than a unit above or left
    // of the card would count as on it and leave the foil following a pointer
    // that has gone.
    if (surface.getLocalBounds().toFloat().contains (e.getEventRelativeTo (&surface).position))
        return;

    leaveCard();
}

//==============================================================================
void CardEditor::timerCallback()
{
    surface.picture().repaint();

    shownLevel += (feed->gainReduction.load() - shownLevel) * 0.12f;

    tick = (std::int32_t) ((std::uint32_t) tick + 1u);

    if (tick % 4 != 0)
        return;

    const auto& spec = surface.spec;

    const auto headerText = spec.header ? spec.header().first : juce::String();

    if (std::abs (shownLevel - lastHeaderLevel) > 0.04f || headerText != lastHeaderText)
    {
        lastHeaderLevel = shownLevel;
        lastHeaderText = headerText;
        surface.repaint (headerBand);
    }

    const auto ribbonText = spec.ribbon ? spec.ribbon() : juce::String();

    if (ribbonText != lastRibbonText)
    {
        lastRibbonText = ribbonText;
        surface.repaint (ribbonBand);
    }
}

} // namespace cardui
