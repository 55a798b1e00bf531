#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace controltest
{

//==============================================================================
/**
    Makes popup menus testable without a display: while it is installed as the
    default look-and-feel, every menu opens as a child of an ordinary component
    instead of its own window, and the options it was shown with and the items it
    painted are recorded.

    Inspect a menu before running the message loop: headless, nothing has the
    keyboard focus, and a menu's own timer soon closes a menu in an unfocused app.
*/
class MenuCapture final : public juce::LookAndFeel_V4
{
public:
    struct Item
    {
        juce::String text;
        bool ticked = false;
        bool active = false;
    };

    MenuCapture()
    {
        // Menus place themselves on a display; a headless run has none, so lend one.
        auto& displays = const_cast<juce::Displays&> (juce::Desktop::getInstance().getDisplays());

        if (displays.displays.isEmpty())
        {
            juce::Displays::Display display;
            display.totalArea = display.userArea = { 0, 0, 1920, 1080 };
            display.isMain = true;
            display.scale = 1.0;
            display.dpi = 96.0;
            displays.displays.add (display);
        }

        host.setBounds (0, 0, 800, 800);
        juce::LookAndFeel::setDefaultLookAndFeel (this);
    }

    ~MenuCapture() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        pump();
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    }

    static void pump (int ms = 30) { juce::MessageManager::getInstance()->runDispatchLoopUntil (ms); }

    //==============================================================================
    int timesShown = 0;
    juce::Component* lastTarget = nullptr;
    int lastMinimumWidth = 0;

    juce::Component* openMenu() const
    {
        for (auto* child : host.getChildren())
            if (child->getName() == "menu")
                return child;

        return nullptr;
    }

    /** Paints the open menu and returns its items as they were drawn. */
    std::vector<Item> paintedItems()
    {
        items.clear();

        if (auto* menu = openMenu())
        {
            juce::Image image (juce::Image::ARGB, juce::jmax (1, menu->getWidth()), juce::jmax (1, menu->getHeight()), true);
            juce::Graphics g (image);
            menu->paintEntireComponent (g, true);
        }

        return items;
    }

    /** Highlights the n-th item (from 1) with the arrow keys and presses Return. */
    void pickItem (int n)
    {
        if (auto* menu = openMenu())
        {
            for (int i = 0; i < n; ++i)
                menu->keyPressed (juce::KeyPress (juce::KeyPress::downKey));

            menu->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        }

        pump();
    }

    void dismiss()
    {
        if (auto* menu = openMenu())
            menu->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));

        pump();
    }

    //==============================================================================
    juce::Component* getParentComponentForMenuOptions (const juce::PopupMenu::Options& options) override
    {
        ++timesShown;
        lastTarget = options.getTargetComponent();
        lastMinimumWidth = options.getMinimumWidth();
        return &host;
    }

    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>&, bool isSeparator, bool isActive,
                            bool, bool isTicked, bool, const juce::String& text, const juce::String&,
                            const juce::Drawable*, const juce::Colour*) override
    {
        if (! isSeparator)
            items.push_back ({ text, isTicked, isActive });
    }

private:
    juce::Component host;
    std::vector<Item> items;
};

} // namespace controltest
