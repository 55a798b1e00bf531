#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace controltest
{

//==============================================================================
/** Drives a component's mouse callbacks directly, as the framework would deliver them,
    without a window or a real pointer. */
struct SyntheticMouse
{
    explicit SyntheticMouse (juce::Component& c) : component (c) {}

    static juce::ModifierKeys left()  { return juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier); }
    static juce::ModifierKeys right() { return juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier); }
    static juce::ModifierKeys leftWithShift()
    {
        return juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier);
    }

    juce::MouseEvent event (juce::Point<float> pos, juce::ModifierKeys mods, juce::Point<float> downPos,
                            int clicks = 1, bool wasDragged = false) const
    {
        const auto now = juce::Time::getCurrentTime();
        return { juce::Desktop::getInstance().getMainMouseSource(), pos, mods,
                 juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                 juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                 juce::MouseInputSource::defaultTiltY, &component, &component, now, downPos, now, clicks, wasDragged };
    }

    /** Press at one point, move to another (if it differs), release there. */
    void drag (juce::Point<float> from, juce::Point<float> to, juce::ModifierKeys mods = left()) const
    {
        const auto moved = from != to;
        component.mouseDown (event (from, mods, from));

        if (moved)
            component.mouseDrag (event (to, mods, from, 1, true));

        component.mouseUp (event (to, mods, from, 1, moved));
    }

    /** A press and release at one point. */
    void click (juce::Point<float> at, juce::ModifierKeys mods = left()) const { drag (at, at, mods); }

    /** Two clicks and the double-click the framework sends after the second release. */
    void doubleClick (juce::Point<float> at) const
    {
        click (at);
        click (at);
        component.mouseDoubleClick (event (at, left(), at, 2));
    }

    void wheel (float deltaY, juce::ModifierKeys mods = {}, float deltaX = 0.0f) const
    {
        juce::MouseWheelDetails details;
        details.deltaX = deltaX;
        details.deltaY = deltaY;
        details.isReversed = false;
        details.isSmooth = false;
        details.isInertial = false;

        const juce::Point<float> centre (component.getWidth() * 0.5f, component.getHeight() * 0.5f);
        component.mouseWheelMove (event (centre, mods, centre, 0), details);
    }

    juce::Component& component;
};

/** An event on the component with no button down, as a move or an exit carries it. */
inline juce::MouseEvent eventOn (juce::Component& c, juce::Point<float> position)
{
    return SyntheticMouse (c).event (position, {}, position, 0);
}

} // namespace controltest
