/*
 * Runs posted tasks on a fixed set of threads. Each task moves from waiting to queued to taken to
 * done, always under one mutex. post() queues tasks and wakes workers, and a worker pops from the
 * front and runs the work outside the lock. finish() waits on a taken task, returns at once for a
 * done one, or pulls a queued or never-posted one and runs it on the caller.
 */
#include "editor/display/parallel/FrameWorkers.h"

#include <algorithm>

namespace editorui
{

    //==============================================================================
    FrameWorkers::Task::Task (std::function<void()> workToDo)
        : work (std::move (workToDo))
    {
    }

    FrameWorkers::Task::~Task() { jassert (stage == Stage::waiting || stage == Stage::done); }

    //==============================================================================
    FrameWorkers::FrameWorkers (int numThreads)
    {
        // Clamped at zero so that a negative count cannot become a huge size_t.
        threads.reserve ((size_t) std::max (0, numThreads));

        for (int i = 0; i < numThreads; ++i)
            threads.emplace_back ([this] { workerLoop(); });
    }

    FrameWorkers::~FrameWorkers()
    {
        {
            const std::lock_guard<std::mutex> guard (lock);
            // Set under the lock so that a worker between its check and its wait cannot miss the
            // wake-up.
            stopping = true;
        }

        wake.notify_all();

        for (auto& t : threads)
            t.join();
    }

    int FrameWorkers::threadsFor (int limit)
    {
        // hardware_concurrency() may report 0, which gives -1 and so no threads; with 8 cores and
        // a limit of 4, the 7 is cut to 4.
        return std::clamp ((int) std::thread::hardware_concurrency() - 1, 0, limit);
    }

    void FrameWorkers::post (Task& task) { post (std::vector<Task*>{ &task }); }

    void FrameWorkers::post (const std::vector<Task*>& tasks)
    {
        // With no threads, tasks stay waiting and finish() runs them in place.
        if (threads.empty() || tasks.empty())
            return;

        {
            const std::lock_guard<std::mutex> guard (lock);

            for (auto* task : tasks)
            {
                task->stage = Task::Stage::queued;
                queue.push_back (task);
            }
        }

        // One thread for each task: waking more only to find nothing left would cost as much again.
        for (size_t i = 0; i < std::min (tasks.size(), threads.size()); ++i)
            wake.notify_one();
    }

    void FrameWorkers::finish (Task& task)
    {
        std::unique_lock<std::mutex> guard (lock);

        if (task.stage == Task::Stage::taken)
        {
            // A worker is running it, and that worker's notify after it marks the task done ends
            // this wait.
            finished.wait (guard, [&task] { return task.stage == Task::Stage::done; });
            return;
        }

        if (task.stage == Task::Stage::done)
            return;

        // Still queued, or never handed out: it runs here, and no worker may find it any more.
        queue.erase (std::remove (queue.begin(), queue.end(), &task), queue.end());
        task.stage = Task::Stage::taken;
        // Unlocked so that workers keep taking other tasks while this one runs here.
        guard.unlock();

        task.work();

        guard.lock();
        task.stage = Task::Stage::done;
    }

    void FrameWorkers::workerLoop()
    {
        std::unique_lock<std::mutex> guard (lock);

        for (;;)
        {
            wake.wait (guard, [this] { return stopping || ! queue.empty(); });

            // Only an empty queue ends the loop, so a stopping pool still runs whatever was
            // queued.
            if (queue.empty())
                return;

            auto* task = queue.front();
            queue.pop_front();
            task->stage = Task::Stage::taken;

            guard.unlock();
            task->work();
            guard.lock();

            task->stage = Task::Stage::done;
            finished.notify_all();
        }
    }

} // namespace editorui
