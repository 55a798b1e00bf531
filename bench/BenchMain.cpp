#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

// JUCE's message manager and fonts live for the whole run and go before the
// process does, in the order JUCE expects.
int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;

    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
