#pragma once

#include <juce_core/juce_core.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace editorui
{

    //==============================================================================
    /**
        A few threads that draw parts of a display frame while the message thread
        draws the rest.

        A task is handed over with post() and collected with finish(), both on the
        thread that paints. finish() runs the task itself when no worker has taken it
        yet, so a frame never waits on a worker that has not started, and with no
        threads at all every task simply runs where it is collected.
    */
    class FrameWorkers final
    {
    public:
        //==============================================================================
        class Task final
        {
        public:
            explicit Task (std::function<void()> work);

            /** A task still pending or running when it goes would leave a worker with a
                dangling pointer: collect it first. */
            ~Task();

        private:
            friend class FrameWorkers;

            // Where the task is; changed only under the workers' lock.
            enum class Stage
            {
                waiting,
                queued,
                taken,
                done
            };

            std::function<void()> work;
            Stage stage = Stage::waiting;

            JUCE_DECLARE_NON_COPYABLE (Task)
        };

        //==============================================================================
        explicit FrameWorkers (int numThreads);
        ~FrameWorkers();

        int getNumThreads() const noexcept { return (int) threads.size(); }

        /** Lets a worker take the task, which must be collected with finish() before it goes. */
        void post (Task& task);

        /** Posts several tasks at once, waking the workers once for all of them. */
        void post (const std::vector<Task*>& tasks);

        /** Returns once the task has run: on a worker, or here if no worker had taken it. */
        void finish (Task& task);

        /** One fewer than the processor's cores, at most `limit`: the painting thread is one of them. */
        static int threadsFor (int limit);

    private:
        void workerLoop();

        std::mutex lock;
        std::condition_variable wake;
        std::condition_variable finished;
        std::deque<Task*> queue;
        bool stopping = false;
        std::vector<std::thread> threads;

        JUCE_DECLARE_NON_COPYABLE (FrameWorkers)
    };

} // namespace editorui
