/*
 * Passes each QML call on to whichever WindowControl instance is current at that moment and keeps
 * no state of its own.
 */
#include "WindowControlSingleton.h"

#include "WindowControl.h"

bool WindowControlSingleton::hasDesktopWindow() const
{
    return WindowControl::instance()->hasDesktopWindow();
}

void WindowControlSingleton::bringToFront()
{
    WindowControl::instance()->bringToFront();
}

void WindowControlSingleton::releaseFront()
{
    WindowControl::instance()->releaseFront();
}

void WindowControlSingleton::sendToBack()
{
    WindowControl::instance()->sendToBack();
}

void WindowControlSingleton::setWindow(QObject *window)
{
    // Only a QtWindowControl takes a window; with another implementation the call does nothing. An
    // object that is no QWindow arrives as null.
    if (auto *real = dynamic_cast<QtWindowControl *>(WindowControl::instance()))
        real->setWindow(qobject_cast<QWindow *>(window));
}
