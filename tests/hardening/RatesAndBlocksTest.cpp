// Extreme rates and blocks: every rate a host may run, blocks from empty to 8192
// samples changing size from call to call, and every parameter at its extremes.

#include "engine/EngineTestUtils.h"
#include "hardening/StateChecks.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace enginetest;

namespace
{
    const double rates[]{ 8000.0, 11025.0, 22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0, 384000.0 };

    // One pass runs the blocks in this order, so the size changes between every two calls.
    const int blockSizes[]{ 0, 1, 7, 64, 513, 8192 };

    struct Setting
    {
        float amount, range, frequency, pinch, width, feedback, spread, mix;
    };

    void apply (TarvenceAudioProcessor& p, const Setting& s)
    {
        setReal (p, "amount", s.amount);
        setReal (p, "range", s.range);
        setReal (p, "frequency", s.frequency);
        setReal (p, "pinch", s.pinch);
        setReal (p, "width", s.width);
        setReal (p, "feedback", s.feedback);
        setReal (p, "spread", s.spread);
        setReal (p, "mix", s.mix);
    }

    /** Corners of the five knobs that shape the chain, at its longest (256 stages): the
        16 corners of even parity, among which any four of the five knobs meet in all
        16 combinations of their extremes. Then the remaining extremes: a dry mix, no
        stages at all and each shorter range, each with full feedback. */
    std::vector<Setting> extremeSettings()
    {
        std::vector<Setting> settings;

        for (int corner = 0; corner < 32; ++corner)
        {
            if (juce::countNumberOfBits ((juce::uint32) corner) % 2 != 0)
                continue;

            auto pick = [corner] (int bit, float lo, float hi) { return ((corner >> bit) & 1) != 0 ? hi : lo; };
            settings.push_back ({ 1.0f, 3.0f, pick (0, 0.0f, 1.0f), pick (1, 0.0f, 1.0f), pick (2, 0.0f, 10.0f),
                                  pick (3, -100.0f, 100.0f), pick (4, 0.0f, 100.0f), 100.0f });
        }

        settings.push_back ({ 1.0f, 3.0f, 0.0f, 1.0f, 10.0f, 100.0f, 100.0f, 0.0f });

        for (const auto feedback : { -100.0f, 100.0f })
            settings.push_back ({ 0.0f, 3.0f, 0.0f, 1.0f, 0.0f, feedback, 0.0f, 100.0f });

        for (const auto range : { 0.0f, 1.0f, 2.0f })
            settings.push_back ({ 1.0f, range, 1.0f, 1.0f, 10.0f, 100.0f, 100.0f, 100.0f });

        return settings;
    }

    enum class Signal
    {
        silence,
        noise,
        square
    };

    /** Fills a block of the signal, continuing where the previous block left off. */
    struct Source
    {
        Signal kind;
        double rate;
        juce::Random random{ 77 };
        long long position = 0;

        float next (double halfPeriod)
        {
            switch (kind)
            {
                case Signal::silence:
                    return 0.0f;
                case Signal::noise:
                    return random.nextFloat() * 2.0f - 1.0f;
                case Signal::square:
                    return std::fmod ((double) position, 2.0 * halfPeriod) < halfPeriod ? 1.0f : -1.0f;
            }

            return 0.0f;
        }

        void fill (juce::AudioBuffer<float>& buffer)
        {
            // A 1 kHz square: its edges are the steepest full-scale input there is.
            const auto halfPeriod = rate / 2000.0;

            for (int i = 0; i < buffer.getNumSamples(); ++i, ++position)
                for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                    buffer.setSample (ch, i, next (halfPeriod));
        }
    };

    /** The largest output magnitude of one pass, or infinity once a sample is not finite. */
    float runPass (TarvenceAudioProcessor& p, Source& source)
    {
        juce::AudioBuffer<float> storage (2, 8192);
        juce::MidiBuffer midi;
        auto peak = 0.0f;

        for (const auto size : blockSizes)
        {
            juce::AudioBuffer<float> block (storage.getArrayOfWritePointers(), 2, size);
            source.fill (block);
            p.processBlock (block, midi);

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < size; ++i)
                {
                    const auto y = block.getSample (ch, i);

                    if (! std::isfinite (y))
                        return std::numeric_limits<float>::infinity();

                    peak = std::max (peak, std::abs (y));
                }
        }

        return peak;
    }

    juce::String describe (double rate, const Setting& s)
    {
        return juce::String (rate) + " Hz, amount " + juce::String (s.amount) + " range " + juce::String (s.range)
               + " frequency " + juce::String (s.frequency) + " pinch " + juce::String (s.pinch) + " width "
               + juce::String (s.width) + " feedback " + juce::String (s.feedback) + " spread "
               + juce::String (s.spread) + " mix " + juce::String (s.mix);
    }
} // namespace

//==============================================================================
TEST (ExtremeRates, EveryRateBlockAndExtremeGivesFiniteBoundedOutput)
{
    // The chain is allpass: it delays frequencies but adds no energy, though smearing
    // a square's edges over its flat parts, or noise's samples over each other, raises
    // peaks somewhat. With feedback the chain's input is the signal plus at most
    // 0.97 x 2 (the soft clip holds the fed-back part below 2), and the output is scaled
    // by sqrt(1 - 0.97^2). Across this table the peaks stay below 1.5 full scale; an
    // unstable stage or feedback loop runs to infinity within a few hundred samples.
    // 4 (12 dB above full scale) leaves honest peaks room and catches any blow-up.
    constexpr float bound = 4.0f;

    for (const auto rate : rates)
    {
        for (const auto& setting : extremeSettings())
        {
            TarvenceAudioProcessor p;
            apply (p, setting);
            prepare (p, rate, 2, 512);

            for (const auto kind : { Signal::silence, Signal::noise, Signal::square })
            {
                Source source{ kind, rate };
                const auto peak = runPass (p, source);

                SCOPED_TRACE (describe (rate, setting) + ", signal " + juce::String ((int) kind));

                // Nothing rings out of nothing: from a fresh start, silence stays exact silence.
                if (kind == Signal::silence)
                {
                    ASSERT_EQ (peak, 0.0f);
                }

                ASSERT_LE (peak, bound);
            }
        }
    }
}

TEST (ExtremeRates, JumpsBetweenExtremesMidStreamStayBounded)
{
    // The host flips every knob from one extreme to the other between blocks of changing
    // size: the ramps, the crossfades and the band cache all see their widest moves.
    const Setting low{ 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, -100.0f, 0.0f, 0.0f };
    const Setting high{ 1.0f, 3.0f, 1.0f, 1.0f, 10.0f, 100.0f, 100.0f, 100.0f };

    for (const auto rate : rates)
    {
        SCOPED_TRACE (rate);
        TarvenceAudioProcessor p;
        prepare (p, rate, 2, 64);
        Source source{ Signal::square, rate };

        for (int flip = 0; flip < 8; ++flip)
        {
            apply (p, flip % 2 == 0 ? high : low);
            ASSERT_LE (runPass (p, source), 4.0f) << "flip " << flip;
        }
    }
}

TEST (ExtremeRates, StateSurvivesAChangeOfRate)
{
    TarvenceAudioProcessor p;
    hardening::applyMarkerValues (p);
    prepare (p, 44100.0);

    juce::MemoryBlock before;
    p.getStateInformation (before);
    const auto values = hardening::valuesOf (p);

    for (const auto rate : rates)
    {
        SCOPED_TRACE (rate);
        Source source{ Signal::noise, rate };
        p.releaseResources();
        prepare (p, rate, 2, 8192);
        runPass (p, source);

        juce::MemoryBlock after;
        p.getStateInformation (after);
        EXPECT_EQ (after, before);
        EXPECT_TRUE (hardening::sameBits (hardening::valuesOf (p), values));
    }
}

TEST (ExtremeRates, ReprepareAtANewRateLeavesNothingOfTheOldStream)
{
    // A loud ringing stream at one rate, then preparation at another: what follows must
    // be exactly what a fresh instance prepared at the new rate plays.
    const Setting ringing{ 1.0f, 3.0f, 0.2f, 1.0f, 3.0f, 100.0f, 60.0f, 70.0f };

    for (const auto rate : rates)
    {
        SCOPED_TRACE (rate);
        TarvenceAudioProcessor used;
        apply (used, ringing);
        prepare (used, 44100.0, 2, 512);
        Source loud{ Signal::noise, 44100.0 };
        runPass (used, loud);
        prepare (used, rate, 2, 512);

        TarvenceAudioProcessor fresh;
        apply (fresh, ringing);
        prepare (fresh, rate, 2, 512);

        Source a{ Signal::square, rate }, b{ Signal::square, rate };
        juce::AudioBuffer<float> outUsed (2, 2048), outFresh (2, 2048);
        a.fill (outUsed);
        b.fill (outFresh);
        juce::MidiBuffer midi;
        used.processBlock (outUsed, midi);
        fresh.processBlock (outFresh, midi);

        for (int ch = 0; ch < 2; ++ch)
            ASSERT_EQ (std::memcmp (outUsed.getReadPointer (ch), outFresh.getReadPointer (ch), 2048 * sizeof (float)),
                       0)
                << "channel " << ch;
    }
}
