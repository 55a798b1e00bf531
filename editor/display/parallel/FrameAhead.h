#pragma once

#include "editor/display/DisplayFrame.h"
#include "editor/display/parallel/DetachedLayer.h"
#include "editor/display/parallel/FrameWorkers.h"

#include <memory>
#include <vector>

namespace editorui
{

    /** What the display's workers draw and work out while the frame draws its own layers.

        Each swirl group has a transparency layer of its own. Drawn fast in a context that lets
        layers be detached, the groups are drawn into them by the workers from the start of
        the frame, the main group and each ghost cut into slices of rows where there are
        threads enough, and each is blended in its turn; otherwise each group is drawn in its
        turn as usual. The streaks' and rings' strokes and the group-delay curve's shapes are
        worked out by a worker too, leaving the frame only their fills. Whatever a worker has
        not begun by the time the frame needs it, the frame does itself. */
    class FrameAhead
    {
    public:
        FrameAhead (Pen& pen, SpirrowArt& display, const FrameValues& v, const FramePlan& plan);
        ~FrameAhead();

        /** The next `count` swirl groups, bottom first. */
        void drawGroups (Pen& pen, const SpirrowArt& display, int count);

        void drawSpectrum (juce::Graphics& g, SpirrowArt& display, const FrameValues& v);

        void drawStreaks (Pen& pen, const FrameValues& v);

        void drawRings (Pen& pen, const FrameValues& v);

        void drawCurve (juce::Graphics& g, const PlotFrame& plot);

    private:
        bool replay (Pen& pen, const RecordedPen* recorded);

        struct Flight
        {
            SwirlGroup group;
            std::unique_ptr<DetachedLayer> layer;
            std::vector<std::unique_ptr<FrameWorkers::Task>> tasks;
        };

        void add (const SwirlGroup& group);

        FrameWorkers* workers = nullptr;
        std::vector<std::unique_ptr<Flight>> flights;
        size_t next = 0;

        std::unique_ptr<FrameWorkers::Task> spectrumTask;

        std::unique_ptr<RecordedPen> streaks;
        std::unique_ptr<RecordedPen> rings;
        std::unique_ptr<FrameWorkers::Task> strokesTask;

        DelayCurveShapes curve;
        std::unique_ptr<FrameWorkers::Task> curveTask;

        JUCE_DECLARE_NON_COPYABLE (FrameAhead)
    };

} // namespace editorui
