#pragma once

// The bundle's editor as a host that sizes the plug-in's window itself shows it: a
// view of its own on the loaded instance, in a window of the host's, told each new
// size with IPlugView::onSize without being asked first with checkSizeConstraint.
// The framework's own host window always asks first, so it cannot show this.

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace hosttest
{
    class ForcedView
    {
    public:
        /** Opens the view on an instance loaded through the framework's VST3 host, whose
            own editor must not be open. */
        explicit ForcedView (juce::AudioPluginInstance& instance);
        ~ForcedView();

        bool isOpen() const noexcept;

        /** Resizes the host's window and passes the size straight to the view, as a host
            does when the user drags the window's frame. */
        void forceSize (int width, int height);

        /** Where the plug-in's window starts on the screen. */
        juce::Point<int> screenPosition() const;

    private:
        struct Opened;
        std::unique_ptr<Opened> opened;
    };
}
