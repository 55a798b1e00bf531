#include "editor/host/ForcedView.h"

#include "editor/host/HostRig.h"
#include "host/HostedBundle.h"

#include <juce_gui_extra/juce_gui_extra.h>

#undef JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY
#define JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY 1
#include <juce_audio_processors/format_types/juce_VST3Headers.h>

#include <algorithm>
#include <map>
#include <vector>

#include <dlfcn.h>

namespace hosttest
{
    using namespace Steinberg;

    namespace
    {
        /** The host's run loop, which the plug-in's framework hands its file descriptors to:
            from then on its messages are served on this thread, as in any host, rather than
            on a thread of its own. */
        class RunLoop final : public Linux::IRunLoop
        {
        public:
            RunLoop() = default;

            ~RunLoop()
            {
                for (const auto& entry : handlersByFd)
                    juce::LinuxEventLoop::unregisterFdCallback (entry.first);
            }

            tresult PLUGIN_API registerEventHandler (Linux::IEventHandler* handler, Linux::FileDescriptor fd) override
            {
                if (handler == nullptr)
                    return kInvalidArgument;

                auto& handlers = handlersByFd[fd];

                if (handlers.empty())
                    juce::LinuxEventLoop::registerFdCallback (fd,
                                                              [this] (int ready)
                                                              {
                                                                  // A handler may unregister itself from its call.
                                                                  const auto called = handlersByFd[ready];

                                                                  for (auto* h : called)
                                                                      h->onFDIsSet (ready);
                                                              });

                handlers.push_back (handler);
                return kResultTrue;
            }

            tresult PLUGIN_API unregisterEventHandler (Linux::IEventHandler* handler) override
            {
                for (auto entry = handlersByFd.begin(); entry != handlersByFd.end();)
                {
                    auto& handlers = entry->second;
                    handlers.erase (std::remove (handlers.begin(), handlers.end(), handler), handlers.end());

                    if (handlers.empty())
                    {
                        juce::LinuxEventLoop::unregisterFdCallback (entry->first);
                        entry = handlersByFd.erase (entry);
                    }
                    else
                    {
                        ++entry;
                    }
                }

                return kResultTrue;
            }

            // The framework's plug-ins keep their timers on a thread of their own.
            tresult PLUGIN_API registerTimer (Linux::ITimerHandler*, Linux::TimerInterval) override { return kNotImplemented; }
            tresult PLUGIN_API unregisterTimer (Linux::ITimerHandler*) override { return kNotImplemented; }

            // Lives as long as the frame that hands it out; nothing counts it.
            tresult PLUGIN_API queryInterface (const TUID, void** obj) override
            {
                *obj = nullptr;
                return kNoInterface;
            }

            uint32 PLUGIN_API addRef() override { return 1; }
            uint32 PLUGIN_API release() override { return 1; }

        private:
            std::map<int, std::vector<Linux::IEventHandler*>> handlersByFd;

            JUCE_DECLARE_NON_COPYABLE (RunLoop)
        };

        /** The instance's VST3 component, as the framework's host hands it out. */
        Vst::IComponent* componentOf (juce::AudioPluginInstance& instance)
        {
            struct Visitor final : public juce::ExtensionsVisitor
            {
                void visitVST3Client (const VST3Client& client) override { component = client.getIComponentPtr(); }
                Vst::IComponent* component = nullptr;
            } visitor;

            instance.getExtensions (visitor);
            return visitor.component;
        }

        /** The shared library inside the built bundle, which the framework's host has loaded. */
        juce::File bundleLibrary()
        {
            const auto bundle = builtBundle();
            return bundle.getChildFile ("Contents/x86_64-linux").getChildFile (bundle.getFileNameWithoutExtension() + ".so");
        }
    } // namespace

    //==============================================================================
    struct ForcedView::Opened final : public IPlugFrame
    {
        explicit Opened (juce::AudioPluginInstance& instance)
        {
            auto* component = componentOf (instance);

            if (component == nullptr || instance.getActiveEditor() != nullptr)
                return;

            // Already loaded: this only takes another reference to it.
            library = dlopen (bundleLibrary().getFullPathName().toRawUTF8(), RTLD_LAZY | RTLD_NOLOAD);

            using GetFactory = IPluginFactory* (PLUGIN_API*) ();
            const auto getFactory = library != nullptr ? reinterpret_cast<GetFactory> (dlsym (library, "GetPluginFactory"))
                                                       : nullptr;
            factory = getFactory != nullptr ? getFactory() : nullptr;

            TUID controllerClass {};

            if (factory == nullptr || component->getControllerClassId (controllerClass) != kResultOk
                || factory->createInstance (controllerClass, Vst::IEditController::iid, reinterpret_cast<void**> (&controller)) != kResultOk
                || controller == nullptr)
                return;

            controller->initialize (nullptr);

            // A controller of our own, joined to the instance's component: it finds the
            // processor through it, and may open a view while the framework's host has none.
            // The instance's own controller hears the same processor, so the framework's host
            // still sees every gesture made in this view.
            component->queryInterface (Vst::IConnectionPoint::iid, reinterpret_cast<void**> (&componentPoint));
            controller->queryInterface (Vst::IConnectionPoint::iid, reinterpret_cast<void**> (&controllerPoint));

            if (componentPoint == nullptr || controllerPoint == nullptr)
                return;

            controllerPoint->connect (componentPoint);
            view = controller->createView (Vst::ViewType::kEditor);

            if (view == nullptr)
                return;

            view->setFrame (this);

            ViewRect size;
            view->getSize (&size);
            window.setOpaque (true);
            window.addAndMakeVisible (embedding);
            setWindowSize (size.getWidth(), size.getHeight());
            window.addToDesktop (0);
            window.setVisible (true);
            pump (50);

            attached = view->attached (reinterpret_cast<void*> (embedding.getHostWindowID()), kPlatformTypeX11EmbedWindowID)
                       == kResultTrue;
            pump (100);
        }

        ~Opened()
        {
            if (view != nullptr)
            {
                if (attached)
                    view->removed();

                view->setFrame (nullptr);
                view->release();
                embedding.removeClient();
            }

            // The framework's embedding answers resizes with calls it posts to itself; they
            // are let run while the window is hidden, before it goes (as HostWindow does).
            window.setVisible (false);
            pump (150);
            window.removeFromDesktop();

            if (controllerPoint != nullptr && componentPoint != nullptr)
                controllerPoint->disconnect (componentPoint);

            if (controllerPoint != nullptr)
                controllerPoint->release();

            if (componentPoint != nullptr)
                componentPoint->release();

            if (controller != nullptr)
            {
                controller->terminate();
                controller->release();
            }

            if (factory != nullptr)
                factory->release();

            if (library != nullptr)
                dlclose (library);

            pump (10);
        }

        void setWindowSize (int width, int height)
        {
            window.setSize (width, height);
            embedding.setBounds (window.getLocalBounds());
            embedding.updateEmbeddedBounds();
        }

        //==============================================================================
        // The plug-in asks for a size of its own (when it opens): granted, and confirmed
        // with onSize, as the VST3 workflow has a host do.
        tresult PLUGIN_API resizeView (IPlugView* resized, ViewRect* newSize) override
        {
            if (resized != view || newSize == nullptr)
                return kInvalidArgument;

            setWindowSize (newSize->getWidth(), newSize->getHeight());

            if (! inResize)
            {
                const juce::ScopedValueSetter<bool> once (inResize, true);
                view->onSize (newSize);
            }

            return kResultTrue;
        }

        tresult PLUGIN_API queryInterface (const TUID queried, void** obj) override
        {
            if (FUnknownPrivate::iidEqual (queried, Linux::IRunLoop::iid))
            {
                *obj = static_cast<Linux::IRunLoop*> (&runLoop);
                return kResultTrue;
            }

            if (FUnknownPrivate::iidEqual (queried, IPlugFrame::iid) || FUnknownPrivate::iidEqual (queried, FUnknown::iid))
            {
                *obj = static_cast<IPlugFrame*> (this);
                return kResultTrue;
            }

            *obj = nullptr;
            return kNoInterface;
        }

        // Outlives the view it is the frame of; nothing counts it.
        uint32 PLUGIN_API addRef() override { return 1; }
        uint32 PLUGIN_API release() override { return 1; }

        //==============================================================================
        void* library = nullptr;
        IPluginFactory* factory = nullptr;
        Vst::IEditController* controller = nullptr;
        Vst::IConnectionPoint* componentPoint = nullptr;
        Vst::IConnectionPoint* controllerPoint = nullptr;
        IPlugView* view = nullptr;
        bool attached = false;
        bool inResize = false;

        RunLoop runLoop;
        juce::Component window;
        juce::XEmbedComponent embedding { true, false };
    };

    //==============================================================================
    ForcedView::ForcedView (juce::AudioPluginInstance& instance) : opened (std::make_unique<Opened> (instance)) {}

    ForcedView::~ForcedView() = default;

    bool ForcedView::isOpen() const noexcept { return opened->attached; }

    void ForcedView::forceSize (int width, int height)
    {
        if (! isOpen())
            return;

        opened->setWindowSize (width, height);

        ViewRect size { 0, 0, width, height };
        opened->view->onSize (&size);
        pump (50);
    }

    juce::Point<int> ForcedView::screenPosition() const { return opened->embedding.getScreenPosition(); }
}
