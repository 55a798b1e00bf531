#include "editor/display/SpirrowArt.h"
#include "editor/display/parallel/FrameWorkers.h"
#include "editor/display/parallel/LayerImagePool.h"

#include "editor/model/ChainModel.h"

#include <cstdlib>

namespace editorui
{
    namespace
    {
        // A plot squeezed to nothing (or inside out) has no frequency axis to map a pointer onto.
        bool hasAxis (juce::Rectangle<int> plot) noexcept { return plot.getWidth() > 0; }

        // Radial wash plus a triangular lattice of dots that stays clear in the middle and
        // swells toward the corners. Far too many dots to draw per frame, hence the cache.
        void paintHalftone (juce::Graphics& g, juce::Rectangle<float> bounds)
        {
            const auto centre = bounds.getCentre();
            const auto reach = centre.getDistanceFrom (bounds.getTopLeft());

            g.setGradientFill (juce::ColourGradient (juce::Colour (0xFFF7FCFF), centre, juce::Colour (0xFFD6ECF9),
                                                     bounds.getTopLeft(), true));
            g.fillRect (bounds);

            constexpr float rowStep = 5.196f;
            constexpr float dotStep = 6.0f;

            // The dots never touch, so one path filled once looks the same as each filled alone.
            juce::Path dots;

            for (int k = 0;; ++k)
            {
                const auto rowY = bounds.getY() + 3.0f + (float) k * rowStep;

                if (rowY >= bounds.getBottom())
                    break;

                const auto oddRow = ((int) ((rowY - bounds.getY()) / rowStep)) % 2 == 1;
                const auto offset = oddRow ? 3.0f : 0.0f;

                for (int j = 0;; ++j)
                {
                    const auto dotX = bounds.getX() + offset + (float) j * dotStep;

                    if (dotX >= bounds.getRight())
                        break;

                    const auto t = (juce::Point<float> (dotX, rowY).getDistanceFrom (centre) / reach - 0.42f) / 0.58f;
                    const auto radius = t < 0.0f ? 0.0f : 1.9f * juce::jmin (t, 1.0f);

                    if (radius > 0.25f)
                        dots.addEllipse (dotX - radius, rowY - radius, 2.0f * radius, 2.0f * radius);
                }
            }

            g.setColour (juce::Colour (0xFF8CC6EA).withAlpha (0.42f));
            g.fillPath (dots);
        }

        bool everyPixelOpaque (const juce::Image& image)
        {
            const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);

            for (int y = 0; y < data.height; ++y)
                for (int x = 0; x < data.width; ++x)
                    if (data.getPixelColour (x, y).getAlpha() != 0xFF)
                        return false;

            return true;
        }
    } // namespace

    //==============================================================================
    SpirrowArt::SpirrowArt (TarvenceAudioProcessor& p)
        : processor (p)
        , amount (findParameter (p, "amount"))
        , frequency (findParameter (p, "frequency"))
        , pinch (findParameter (p, "pinch"))
        , feedback (findParameter (p, "feedback"))
        , spread (findParameter (p, "spread"))
        , mix (findParameter (p, "mix"))
        , frequencyAttachment (
              *frequency, [this] (float) { repaint(); }, nullptr)
    {
        setTitle ("Dispersion screen");
        setDescription ("Drag the flag to move the frequency");

        // Lets a snapshot or a test start the animation at a chosen moment.
        if (const auto* start = std::getenv ("SNAP_TICK"))
            clock = (float) std::atof (start);
    }

    SpirrowArt::~SpirrowArt()
    {
        // Closed mid-drag (say, the host shut the window): the host must still see the gesture end.
        if (dragging)
            frequencyAttachment.endGesture();
    }

    FrameWorkers& SpirrowArt::frameWorkers()
    {
        // A frame hands out up to seven slices of swirl groups and the delay curve.
        if (workers == nullptr)
            workers = std::make_unique<FrameWorkers> (FrameWorkers::threadsFor (7));

        return *workers;
    }

    LayerImagePool& SpirrowArt::layerImagePool()
    {
        if (layerImages == nullptr)
            layerImages = std::make_unique<LayerImagePool>();

        return *layerImages;
    }

    //==============================================================================
    juce::Rectangle<int> SpirrowArt::plotArea() const noexcept
    {
        const auto b = getLocalBounds();
        const auto left = b.getX() + 30;
        const auto top = b.getY() + 22;
        const auto right = b.getRight() - 36;
        const auto bottom = b.getBottom() - 18;

        return { left, top, right - left, bottom - top };
    }

    juce::Rectangle<float> SpirrowArt::flagHitArea() const noexcept
    {
        const auto plot = plotArea().toFloat();

        return { plot.getX() - 8.0f, plot.getY() - 8.0f, juce::jmax (0.0f, plot.getWidth() + 16.0f),
                 juce::jmax (0.0f, plot.getHeight() + 16.0f) };
    }

    float SpirrowArt::flagValueAt (float x) const noexcept
    {
        const auto plot = plotArea();

        // The component shrank under a running drag: keep the flag where it is.
        if (! hasAxis (plot))
            return frequency->getValue();

        return juce::jlimit (0.0f, 1.0f, (x - (float) plot.getX()) / (float) plot.getWidth());
    }

    //==============================================================================
    void SpirrowArt::mouseMove (const juce::MouseEvent& e)
    {
        setMouseCursor (flagHitArea().contains (e.position) ? juce::MouseCursor::LeftRightResizeCursor
                                                            : juce::MouseCursor::NormalCursor);
    }

    void SpirrowArt::mouseDown (const juce::MouseEvent& e)
    {
        if (! flagHitArea().contains (e.position) || ! hasAxis (plotArea()))
            return;

        // A second press (another button or touch) while one drag runs joins that drag, so the
        // host never sees two begins for one end.
        if (! dragging)
        {
            dragging = true;
            frequencyAttachment.beginGesture();
        }

        frequencyAttachment.setValueAsPartOfGesture (frequency->convertFrom0to1 (flagValueAt (e.position.x)));
    }

    void SpirrowArt::mouseDrag (const juce::MouseEvent& e)
    {
        if (dragging)
            frequencyAttachment.setValueAsPartOfGesture (frequency->convertFrom0to1 (flagValueAt (e.position.x)));
    }

    void SpirrowArt::mouseUp (const juce::MouseEvent&)
    {
        if (! dragging)
            return;

        frequencyAttachment.endGesture();
        dragging = false;
    }

    void SpirrowArt::mouseDoubleClick (const juce::MouseEvent& e)
    {
        if (flagHitArea().contains (e.position))
            frequencyAttachment.setValueAsCompleteGesture (frequency->convertFrom0to1 (frequency->getDefaultValue()));
    }

    //==============================================================================
    void SpirrowArt::paint (juce::Graphics& g)
    {
        const auto w = getWidth();
        const auto h = getHeight();

        // An empty component has no background to scale into, and scaling by w or h would divide by zero.
        if (w > 0 && h > 0)
        {
            const auto scale = juce::jmax (1.0f, g.getInternalContext().getPhysicalPixelScaleFactor());
            const auto pw = juce::jmax (1, juce::roundToInt ((float) w * scale));
            const auto ph = juce::jmax (1, juce::roundToInt ((float) h * scale));

            if (! backgroundCache.isValid() || backgroundCache.getWidth() != pw || backgroundCache.getHeight() != ph)
            {
                backgroundCache = juce::Image (juce::Image::ARGB, pw, ph, true);

                {
                    juce::Graphics cacheGraphics (backgroundCache);
                    cacheGraphics.addTransform (
                        juce::AffineTransform::scale ((float) pw / (float) w, (float) ph / (float) h));
                    paintHalftone (cacheGraphics, getLocalBounds().toFloat());
                }

                // An opaque halftone (it is, unless its scaled edge falls between pixels) needs no
                // alpha channel, and drawn without one it is copied rather than blended on every
                // frame. An opaque pixel blended gives itself, so the screen shows the same.
                if (everyPixelOpaque (backgroundCache))
                    backgroundCache = backgroundCache.convertedToFormat (juce::Image::RGB);
            }

            g.saveState();
            g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
            g.drawImageTransformed (backgroundCache,
                                    juce::AffineTransform::scale ((float) w / (float) pw, (float) h / (float) ph));
            g.restoreState();
        }

        paintLive (g);
        clock += 1.0f / 60.0f;
    }

    void SpirrowArt::resized() { backgroundCache = {}; }

} // namespace editorui
