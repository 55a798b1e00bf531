/*
 * Checks FrameWorkers, which takes tasks through post and collects them with finish. After finish
 * a task has run exactly once, on the collecting thread if no worker took it first. If a worker is
 * still running the task, finish waits for its end.
 */
#include "editor/display/parallel/FrameWorkers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

using editorui::FrameWorkers;

TEST (FrameWorkers, EveryTaskRunsExactlyOnceWhoeverRunsIt)
{
    for (const auto numThreads : { 0, 1, 3 })
    {
        SCOPED_TRACE (testing::Message() << numThreads << " thread(s)");
        FrameWorkers workers (numThreads);
        EXPECT_EQ (workers.getNumThreads(), numThreads);

        constexpr int numTasks = 40;
        // Atomic counts, since a worker and the collector may both reach a task; ranOn is read
        // only after every finish has returned.
        std::vector<std::atomic<int>> runs (numTasks);
        std::vector<std::thread::id> ranOn (numTasks);
        std::vector<std::unique_ptr<FrameWorkers::Task>> tasks;
        std::vector<FrameWorkers::Task*> posted;

        for (int i = 0; i < numTasks; ++i)
        {
            // Tasks sit behind unique_ptr, so their addresses stay fixed while the vector grows
            // and the pointers in posted stay valid.
            tasks.push_back (std::make_unique<FrameWorkers::Task> (
                [&runs, &ranOn, i]
                {
                    ranOn[(size_t) i] = std::this_thread::get_id();
                    // The pause keeps a worker inside a task long enough for the collector to
                    // reach that task meanwhile.
                    std::this_thread::sleep_for (std::chrono::microseconds (50));
                    ++runs[(size_t) i];
                }));

            // The last few are never handed out: collecting them runs them.
            if (i < numTasks - 5)
                posted.push_back (tasks.back().get());
        }

        workers.post (posted);

        // Collected last first, so the collector takes some that no worker has reached yet.
        for (auto it = tasks.rbegin(); it != tasks.rend(); ++it)
            workers.finish (**it);

        for (int i = 0; i < numTasks; ++i)
            EXPECT_EQ (runs[(size_t) i].load(), 1) << "task " << i;

        for (int i = numTasks - 5; i < numTasks; ++i)
            EXPECT_EQ (ranOn[(size_t) i], std::this_thread::get_id());

        if (numThreads == 0)
        {
            for (const auto& id : ranOn)
                EXPECT_EQ (id, std::this_thread::get_id());
        }
    }
}

TEST (FrameWorkers, CollectingATaskAWorkerIsRunningWaitsForItsEnd)
{
    FrameWorkers workers (1);
    std::atomic<bool> started{ false };
    std::atomic<bool> release{ false };
    std::atomic<bool> ended{ false };

    FrameWorkers::Task task (
        [&]
        {
            started = true;

            while (! release)
                std::this_thread::yield();

            std::this_thread::sleep_for (std::chrono::milliseconds (5));
            ended = true;
        });

    workers.post (task);

    // Spin until the worker has taken the task, so finish cannot run it on this thread instead.
    while (! started)
        std::this_thread::yield();

    // Released from another thread, so this thread may already be inside finish while the task
    // still runs; ended then shows that finish waited.
    std::thread releaser ([&] { release = true; });
    workers.finish (task);
    EXPECT_TRUE (ended);
    releaser.join();
}
