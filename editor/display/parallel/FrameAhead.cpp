#include "editor/display/parallel/FrameAhead.h"

#include <initializer_list>

namespace editorui
{

    FrameAhead::FrameAhead (Pen& pen, SpirrowArt& display, const FrameValues& v, const FramePlan& plan)
    {
        if (plan.contains (FrameLayer::ghosts))
            for (const auto& group : ghostGroups (v))
                add (group);

        if (plan.contains (FrameLayer::swirls))
            add (mainGroup (v));

        // A frame with only the main swirls to draw gives the message thread too little of its
        // own to do meanwhile: handing the swirls out would only add the blending and the
        // handing over.
        const auto worthHandingOut = plan.contains (FrameLayer::ghosts) || plan.contains (FrameLayer::rings)
                                     || plan.contains (FrameLayer::streaks);

        if (! pen.fast || ! worthHandingOut)
            return;

        workers = &display.frameWorkers();
        const auto threads = workers->getNumThreads();

        // A slice costs more than its share of the rows, since every slice shapes the whole
        // group, so groups are only cut up when the ghosts make the frame heavy. The main
        // group then costs about as much as both ghosts together.
        const auto heavy = plan.contains (FrameLayer::ghosts);
        const auto mainSlices = ! heavy ? 1 : (threads >= 7 ? 3 : (threads >= 4 ? 2 : 1));
        const auto ghostSlices = threads >= 6 ? 2 : 1;

        for (auto& f : flights)
        {
            const auto isMain = &f == &flights.back() && plan.contains (FrameLayer::swirls);
            f->layer = std::make_unique<DetachedLayer> (pen.g, f->group.clip(), f->group.opacity,
                                                        isMain ? mainSlices : ghostSlices,
                                                        f->group.reach.getVerticalRange(),
                                                        display.layerImagePool());

            if (! f->layer->isDetached())
                f->layer.reset();
        }

        std::vector<FrameWorkers::Task*> posted;

        // The spectrum is the first thing the frame needs from a worker.
        spectrumTask = std::make_unique<FrameWorkers::Task> (
            [&display, &v] { display.updateSpectrum (v.plot.chain.sampleRate); });
        posted.push_back (spectrumTask.get());

        // In the order the frame needs them, so that what is needed first is begun first when
        // there are more slices than threads.
        for (auto& f : flights)
        {
            auto* flight = f.get();

            if (flight->layer == nullptr)
                continue;

            for (int i = 0; i < flight->layer->getNumSlices(); ++i)
            {
                flight->tasks.push_back (std::make_unique<FrameWorkers::Task> (
                    [&display, flight, i]
                    {
                        flight->layer->drawSlice (i, [&display, flight] (juce::Graphics& g)
                                                  { drawWaves (g, display, flight->group, true); });
                    }));
                posted.push_back (flight->tasks.back().get());
            }
        }

        // Strokes are turned into outlines ahead, for the context's scale as it is now.
        const auto pixelScale = pen.g.getInternalContext().getPhysicalPixelScaleFactor();

        if (plan.contains (FrameLayer::streaks) || plan.contains (FrameLayer::rings))
        {
            streaks = std::make_unique<RecordedPen> (pixelScale);
            rings = std::make_unique<RecordedPen> (pixelScale);
            strokesTask = std::make_unique<FrameWorkers::Task> (
                [this, &v, &plan]
                {
                    if (plan.contains (FrameLayer::streaks))
                        editorui::drawStreaks (*streaks, v);

                    if (plan.contains (FrameLayer::rings))
                        editorui::drawRings (*rings, v);
                });
            posted.push_back (strokesTask.get());
        }

        if (plan.contains (FrameLayer::delayCurve))
        {
            curveTask = std::make_unique<FrameWorkers::Task> (
                [this, &v, pixelScale] { curve = delayCurveShapesOf (v.plot, pixelScale); });
            posted.push_back (curveTask.get());
        }

        workers->post (posted);
    }

    FrameAhead::~FrameAhead()
    {
        // Whatever the frame never reached still has to be collected before it goes.
        for (auto& f : flights)
            for (auto& task : f->tasks)
                workers->finish (*task);

        for (auto* task : { spectrumTask.get(), strokesTask.get(), curveTask.get() })
            if (task != nullptr)
                workers->finish (*task);
    }

    void FrameAhead::drawGroups (Pen& pen, const SpirrowArt& display, int count)
    {
        for (; count > 0 && next < flights.size(); --count)
        {
            auto& f = *flights[next++];

            if (f.layer != nullptr)
            {
                for (auto& task : f.tasks)
                    workers->finish (*task);

                if (f.layer->composite (pen.g))
                    continue;
            }

            // Something between the start of the frame and here left the context's clip or
            // transform changed, so the layer drawn ahead is not the one to blend.
            drawGroup (pen, display, f.group);
        }
    }

    void FrameAhead::drawSpectrum (juce::Graphics& g, SpirrowArt& display, const FrameValues& v)
    {
        if (spectrumTask != nullptr)
            workers->finish (*spectrumTask);
        else
            display.updateSpectrum (v.plot.chain.sampleRate);

        editorui::drawSpectrum (g, display, v.plot);
    }

    void FrameAhead::drawStreaks (Pen& pen, const FrameValues& v)
    {
        if (! replay (pen, streaks.get()))
            editorui::drawStreaks (pen, v);
    }

    void FrameAhead::drawRings (Pen& pen, const FrameValues& v)
    {
        if (! replay (pen, rings.get()))
            editorui::drawRings (pen, v);
    }

    void FrameAhead::drawCurve (juce::Graphics& g, const PlotFrame& plot)
    {
        if (curveTask != nullptr)
        {
            workers->finish (*curveTask);

            if (curve.pixelScale == g.getInternalContext().getPhysicalPixelScaleFactor())
            {
                drawDelayCurve (g, plot, curve);
                return;
            }
        }

        drawDelayCurve (g, plot);
    }

    bool FrameAhead::replay (Pen& pen, const RecordedPen* recorded)
    {
        if (recorded == nullptr)
            return false;

        workers->finish (*strokesTask);
        return recorded->replay (pen);
    }

    void FrameAhead::add (const SwirlGroup& group)
    {
        flights.push_back (std::make_unique<Flight>());
        flights.back()->group = group;
    }

} // namespace editorui
