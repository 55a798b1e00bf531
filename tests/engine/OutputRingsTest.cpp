/*
 * Tests the two rings the engine fills as it processes: a 4096-frame spectrum ring that keeps
 * every frame unclamped and survives prepareToPlay, and a 1024-entry scope ring that keeps every
 * twelfth frame, clamped, and is cleared on preparation. Amount 0 makes output equal input, so
 * distinct ramp values reveal which frame landed in each slot and in what order copies return
 * them.
 */
#include "EngineTestUtils.h"

#include <gtest/gtest.h>

using namespace enginetest;

namespace
{
    // Amount 0 passes the input through, so with equal channels the ring sees the input itself.
    std::unique_ptr<TarvenceAudioProcessor> passThrough()
    {
        auto p = std::make_unique<TarvenceAudioProcessor>();
        setReal (*p, "amount", 0.0f);
        prepare (*p);
        return p;
    }

    // Dividing by 65536, a power of two, keeps each value exact and distinct in float, so equality
    // shows which frame is where; start 1 and i 3 give 4/65536.
    std::vector<float> ramp (int length, float start = 1.0f)
    {
        std::vector<float> v ((size_t) length);
        for (int i = 0; i < length; ++i)
            v[(size_t) i] = (start + (float) i) / 65536.0f;
        return v;
    }
} // namespace

TEST (SpectrumRing, HoldsTheNewest4096FramesOldestFirst)
{
    auto p = passThrough();
    std::vector<float> copy (4096, -1.0f);
    p->copySpectrumInput (copy.data());
    EXPECT_EQ (copy, std::vector<float> (4096, 0.0f));

    std::vector<float> constant (4096, 0.25f);
    run (*p, constant);
    p->copySpectrumInput (copy.data());
    EXPECT_EQ (copy, std::vector<float> (4096, 0.25f));

    // 4097 frames overflow the 4096-slot ring by one, so the oldest frame kept is frames[1].
    auto frames = ramp (4097);
    auto out = frames;
    auto p2 = passThrough();
    run (*p2, out);
    p2->copySpectrumInput (copy.data());
    EXPECT_EQ (copy.front(), frames[1]);
    EXPECT_EQ (copy.back(), frames[4096]);

    // The spectrum ring survives a new activation; the scope ring does not.
    p2->prepareToPlay (44100.0, 256);
    p2->copySpectrumInput (copy.data());
    EXPECT_EQ (copy.back(), frames[4096]);
    std::vector<float> scope (1024, -1.0f);
    p2->copyOutputScope (scope.data(), 1024);
    EXPECT_EQ (scope, std::vector<float> (1024, 0.0f));
}

TEST (ScopeRing, KeepsEveryTwelfthFrameClamped)
{
    auto p = passThrough();
    auto frames = ramp (24);
    // Index 11 is the first frame the scope keeps, since entry k is frames[12k + 11]; a value of 2
    // reads back as 1.5.
    frames[11] = 2.0f;
    auto out = frames;
    run (*p, out);

    // Only two entries have been written, so asking for three returns a leading zero from the
    // cleared ring.
    std::vector<float> scope (3, -1.0f);
    p->copyOutputScope (scope.data(), 3);
    EXPECT_EQ (scope, (std::vector<float> { 0.0f, 1.5f, frames[23] }));

    std::vector<float> spectrum (4096);
    p->copySpectrumInput (spectrum.data());
    EXPECT_EQ (spectrum[4096 - 24 + 11], 2.0f) << "the spectrum ring is not clamped";
}

TEST (ScopeRing, CopiesTheNewestEntriesOldestFirst)
{
    auto p = passThrough();
    // 12 * 1100 frames write 1100 scope entries, 76 more than the 1024 the ring holds, so it has
    // wrapped.
    auto frames = ramp (12 * 1100);
    auto out = frames;
    run (*p, out);

    auto entry = [&] (int k) { return frames[(size_t) (12 * k + 11)]; }; // k-th entry ever written

    std::vector<float> ten (10);
    p->copyOutputScope (ten.data(), 10);
    for (int j = 0; j < 10; ++j)
        EXPECT_EQ (ten[(size_t) j], entry (1090 + j));

    // Asking for more than 1024 fills the first 1024 with the newest entries and zeroes the
    // remainder.
    std::vector<float> many (1500, -1.0f);
    p->copyOutputScope (many.data(), 1500);
    EXPECT_EQ (many[0], entry (1100 - 1024));
    EXPECT_EQ (many[1023], entry (1099));
    EXPECT_EQ (std::vector<float> (many.begin() + 1024, many.end()), std::vector<float> (476, 0.0f));

    // Zero or negative counts and a null destination must leave memory untouched.
    std::vector<float> untouched (4, -1.0f);
    p->copyOutputScope (untouched.data(), 0);
    p->copyOutputScope (untouched.data(), -3);
    p->copyOutputScope (nullptr, 10);
    EXPECT_EQ (untouched, std::vector<float> (4, -1.0f));
}
