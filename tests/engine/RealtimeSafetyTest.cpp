#include "EngineTestUtils.h"

#include <gtest/gtest.h>
#include <hwy/targets.h>

#include <atomic>
#include <cstdlib>
#include <new>

// Counts every allocation made through operator new while armed. The engine's
// audio path must make none, whatever the parameters do between blocks.
namespace
{
    std::atomic<bool> armed { false };
    std::atomic<int> allocations { 0 };

    void* countedAlloc (std::size_t size)
    {
        if (armed.load (std::memory_order_relaxed))
            allocations.fetch_add (1, std::memory_order_relaxed);
        if (auto* ptr = std::malloc (size == 0 ? 1 : size))
            return ptr;
        throw std::bad_alloc();
    }

    struct AllocationCounter
    {
        AllocationCounter() { allocations = 0; armed = true; }
        ~AllocationCounter() { armed = false; }
        int count() const { return allocations.load(); }
    };
} // namespace

void* operator new (std::size_t size) { return countedAlloc (size); }
void* operator new[] (std::size_t size) { return countedAlloc (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return countedAlloc (size); } catch (...) { return nullptr; }
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return countedAlloc (size); } catch (...) { return nullptr; }
}
void operator delete (void* ptr) noexcept { std::free (ptr); }
void operator delete[] (void* ptr) noexcept { std::free (ptr); }
void operator delete (void* ptr, std::size_t) noexcept { std::free (ptr); }
void operator delete[] (void* ptr, std::size_t) noexcept { std::free (ptr); }

using namespace enginetest;

namespace
{
    /** Fills the first blockSize samples of both channels with noise, then counts what
        one block over them allocates. */
    int allocationsInOneBlock (TarvenceAudioProcessor& p, juce::AudioBuffer<float>& buffer, int blockSize,
                               juce::Random& random)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
                buffer.setSample (ch, i, random.nextFloat() - 0.5f);

        juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), 2, blockSize);
        juce::MidiBuffer midi;
        AllocationCounter counter;
        p.processBlock (view, midi);
        return counter.count();
    }
} // namespace

TEST (RealtimeSafety, CounterSeesAllocations)
{
    AllocationCounter counter;
    auto* volatile block = new int[4];
    delete[] block;
    EXPECT_EQ (counter.count(), 1);
}

TEST (RealtimeSafety, ProcessBlockNeverAllocates)
{
    TarvenceAudioProcessor p;
    prepare (p, 48000.0, 2, 512);

    juce::AudioBuffer<float> buffer (2, 512);
    juce::Random random (42);

    // Each step changes parameters between blocks (not counted), then runs blocks (counted).
    const std::vector<std::map<juce::String, float>> steps {
        { { "amount", 1.0f }, { "range", 3.0f } },                         // crossfade to 256 stages
        { { "width", 6.0f }, { "spread", 80.0f } },                        // band mode
        { { "feedback", 95.0f }, { "pinch", 0.9f } },                      // feedback
        { { "amount", 0.1f }, { "mix", 40.0f }, { "frequency", 0.9f } },   // shrinking crossfade, mix
        { { "width", 0.0f }, { "feedback", -70.0f } },                     // back to uniform mode
        { { "amount", 0.0f } },
    };

    for (const auto& step : steps)
    {
        for (const auto& [id, value] : step)
            setReal (p, id, value);

        for (auto blockSize : { 512, 1, 65, 300 })
        {
            ASSERT_EQ (allocationsInOneBlock (p, buffer, blockSize, random), 0) << "block of " << blockSize;
        }
    }
}

TEST (RealtimeSafety, ReactivationAtAnotherRateDoesNotAllocate)
{
    TarvenceAudioProcessor p;
    setReal (p, "width", 3.0f);
    prepare (p, 48000.0, 2, 512);

    AllocationCounter counter;
    p.releaseResources();
    p.prepareToPlay (96000.0, 128);
    EXPECT_EQ (counter.count(), 0);
}

TEST (RealtimeSafety, FastPathsNeverAllocateOnAnyVectorUnit)
{
    // Without feedback the chain runs stage by stage; crossfades there cut it
    // into stretches, and band mode gives every stage its own coefficients.
    // With feedback the two channels' chains run side by side.
    for (auto target : hwy::SupportedAndGeneratedTargets())
    {
        for (auto feedback : { 0.0f, 70.0f })
        {
            SCOPED_TRACE (testing::Message() << hwy::TargetName (target) << ", feedback " << feedback);
            hwy::SetSupportedTargetsForTest (target); // the next block chooses its vector unit anew

            TarvenceAudioProcessor p;
            setReal (p, "range", 3.0f);
            setReal (p, "width", 6.0f);
            setReal (p, "spread", 80.0f);
            setReal (p, "feedback", feedback);
            prepare (p, 48000.0, 2, 4096);

            juce::AudioBuffer<float> buffer (2, 4096);
            juce::Random random (7);

            for (auto amount : { 0.9f, 0.1f, 1.0f, 0.0f, 0.5f })
            {
                setReal (p, "amount", amount);

                for (auto blockSize : { 20, 4096, 65, 1 })
                {
                    ASSERT_EQ (allocationsInOneBlock (p, buffer, blockSize, random), 0)
                        << "amount " << amount << ", block of " << blockSize;
                }
            }
        }
    }

    hwy::SetSupportedTargetsForTest (0);
}
