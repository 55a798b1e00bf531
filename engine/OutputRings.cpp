#include "engine/PluginProcessor.h"

// The audio thread is the only writer of both rings. It publishes each entry by
// storing the write position with release order; a reader loads the position
// once with acquire order and copies without a lock, accepting that entries
// written meanwhile may show up at the oldest end of its copy. The entries
// themselves are relaxed atomics: ordering comes from the position alone.

void TarvenceAudioProcessor::pushScopeSample (float x)
{
    if (scopeDecimation++ < scopeDecimationFactor - 1)
        return;

    scopeDecimation = 0;
    const auto w = scopeWritePos.load (std::memory_order_relaxed);
    outputScope[w].store (juce::jlimit (-1.5f, 1.5f, x), std::memory_order_relaxed);
    scopeWritePos.store ((w + 1) % scopeSize, std::memory_order_release);
}

void TarvenceAudioProcessor::pushSpectrumSample (float x)
{
    const auto w = spectrumWritePos.load (std::memory_order_relaxed);
    spectrumInput[w].store (x, std::memory_order_relaxed);
    spectrumWritePos.store ((w + 1) % spectrumSize, std::memory_order_release);
}

void TarvenceAudioProcessor::copySpectrumInput (float* destination) const
{
    const auto w = spectrumWritePos.load (std::memory_order_acquire);

    for (int i = 0; i < spectrumSize; ++i)
        destination[i] = spectrumInput[(w + i) % spectrumSize].load (std::memory_order_relaxed);
}

void TarvenceAudioProcessor::copyOutputScope (float* destination, int count) const
{
    if (destination == nullptr || count < 1)
        return;

    const auto m = std::min (count, scopeSize);
    const auto w = scopeWritePos.load (std::memory_order_acquire);
    const auto start = (w - m + scopeSize) % scopeSize;

    for (int j = 0; j < m; ++j)
        destination[j] = outputScope[(start + j) % scopeSize].load (std::memory_order_relaxed);

    for (int j = m; j < count; ++j)
        destination[j] = 0.0f;
}
