// Coverage-guided fuzzing of every way saved bytes reach the plug-in: the processor's
// own restore, and the VST3 component's setState, which splits off the framework's
// trailer first. Built into this executable from the same guarded wrapper source as
// the bundle, so the fuzzer sees and steers both.

#include "engine/PluginProcessor.h"
#include "hardening/StateChecks.h"

#undef JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY
#define JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY 1
#include <juce_audio_processors/format_types/juce_VST3Headers.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" Steinberg::IPluginFactory* PLUGIN_API GetPluginFactory();

namespace
{
    using namespace Steinberg;

    [[noreturn]] void fail (const juce::String& what)
    {
        std::fprintf (stderr, "state fuzz: %s\n", what.toRawUTF8());
        std::abort();
    }

    /** The component as a host creates it, with a way to hand it bytes and read back what it saves. */
    struct HostedComponent
    {
        HostedComponent()
        {
            auto* factory = GetPluginFactory();

            for (int32 i = 0; i < factory->countClasses() && component == nullptr; ++i)
            {
                PClassInfo info;
                factory->getClassInfo (i, &info);

                if (std::strcmp (info.category, kVstAudioEffectClass) == 0)
                    factory->createInstance (info.cid, Vst::IComponent::iid, reinterpret_cast<void**> (&component));
            }

            factory->release();

            if (component == nullptr)
                fail ("the factory made no audio component");

            component->initialize (nullptr);
        }

        ~HostedComponent()
        {
            component->terminate();
            component->release();
        }

        void setState (const void* data, size_t size)
        {
            // The stream reports exactly these bytes, so the component copies them into a
            // block of their size, where a read past the end is caught.
            MemoryStream stream (const_cast<void*> (data), (TSize) size);
            component->setState (&stream);
        }

        juce::MemoryBlock getState()
        {
            MemoryStream stream;
            component->getState (&stream);
            return { stream.getData(), (size_t) stream.getSize() };
        }

        Vst::IComponent* component = nullptr;
    };

    /** The processor's part of what the component saved: everything before its trailer. */
    juce::MemoryBlock processorPart (const juce::MemoryBlock& saved)
    {
        constexpr size_t idSize = 15;
        const auto* bytes = static_cast<const char*> (saved.getData());

        if (saved.getSize() < idSize + 16
            || std::memcmp (bytes + saved.getSize() - idSize, "JUCEPrivateData", idSize) != 0)
            fail ("the component saved a state without its trailer");

        juce::uint64 treeSize = 0;
        std::memcpy (&treeSize, bytes + saved.getSize() - idSize - 8, 8);

        if (treeSize > saved.getSize() - idSize - 16)
            fail ("the component saved a trailer that does not fit");

        return { bytes, (size_t) (saved.getSize() - idSize - 16 - treeSize) };
    }

    struct Instances
    {
        juce::ScopedJuceInitialiser_GUI juce;
        HostedComponent hosted;
        TarvenceAudioProcessor processor, scratch;
        juce::MemoryBlock markerState;

        Instances()
        {
            hardening::applyMarkerValues (processor);
            processor.getStateInformation (markerState);
        }
    };

    Instances* instances = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    instances = new Instances();
    std::atexit ([] { delete instances; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size > (size_t) std::numeric_limits<int>::max())
        return 0;

    auto& in = *instances;

    // The processor alone, from the values a real project left it with.
    in.processor.setStateInformation (in.markerState.getData(), (int) in.markerState.getSize());

    if (const auto problem = hardening::restoreAndCheck (in.processor, data, (int) size, &in.scratch);
        problem.isNotEmpty())
        fail (problem);

    // The component: whatever it was given, what it saves next must be a sound state.
    in.hosted.setState (data, size);
    const auto part = processorPart (in.hosted.getState());
    const auto tree = in.scratch.apvts.state;
    in.scratch.setStateInformation (part.getData(), (int) part.getSize());

    if (in.scratch.apvts.state == tree)
        fail ("the component saved a processor state that does not restore");

    if (const auto problem = hardening::outOfRange (in.scratch); problem.isNotEmpty())
        fail ("the component now holds " + problem);

    // The notifications parameter changes post are delivered by the component's own
    // message thread, which the wrapper starts when no host run loop is attached; this
    // thread stopped being the message thread then, and must not run the loop beside it.
    return 0;
}
