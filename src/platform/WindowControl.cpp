/*
 * Moves the application's window among others through its stays-on-top flag, its window states and
 * requests to raise and activate it. The flag set by bringToFront() lasts until releaseFront() or
 * sendToBack() clears it. These three ask hasDesktopWindow() first, which also rules out a null
 * window() for the lines that follow.
 */
#include "WindowControl.h"

#include "RuntimeInfo.h"

#include <QGuiApplication>

namespace {
WindowControl *g_installed = nullptr;

QtWindowControl &realControl()
{
    static QtWindowControl control;
    return control;
}
} // namespace

WindowControl *WindowControl::instance()
{
    return g_installed ? g_installed : &realControl();
}

void WindowControl::setInstance(WindowControl *control)
{
    g_installed = control;
}

QWindow *QtWindowControl::window() const
{
    // The QPointer turns null when the given window is destroyed, and the search below takes over.
    if (_window)
        return _window;
    const QWindowList windows = QGuiApplication::topLevelWindows();
    return windows.isEmpty() ? nullptr : windows.first();
}

bool QtWindowControl::hasDesktopWindow() const
{
    return !RuntimeInfo::isMobilePlatform() && window() != nullptr;
}

void QtWindowControl::setStaysOnTop(QWindow *window, bool onTop)
{
    // Leaving early spares the window a needless re-creation when the flag already has the wanted
    // value.
    if (window->flags().testFlag(Qt::WindowStaysOnTopHint) == onTop)
        return;
    // Changing the flags of a shown window re-creates its platform window, which hides it.
    const bool wasVisible = window->isVisible();
    window->setFlag(Qt::WindowStaysOnTopHint, onTop);
    if (wasVisible && !window->isVisible())
        window->setVisible(true);
}

void QtWindowControl::bringToFront()
{
    if (!hasDesktopWindow())
        return;
    QWindow *w = window();
    setStaysOnTop(w, true);
    if (w->windowStates().testFlag(Qt::WindowMinimized))
        w->setWindowStates(w->windowStates() & ~Qt::WindowMinimized);
    // Not show(), which on a desktop is showNormal() and would take a kiosk out of full screen.
    w->setVisible(true);
    w->raise();
    w->requestActivate();
}

void QtWindowControl::releaseFront()
{
    if (!hasDesktopWindow())
        return;
    setStaysOnTop(window(), false);
}

void QtWindowControl::sendToBack()
{
    if (!hasDesktopWindow())
        return;
    QWindow *w = window();
    // Cleared before the full-screen test, so a full-screen window stops staying on top even
    // though it is not minimised.
    setStaysOnTop(w, false);
    if (!w->windowStates().testFlag(Qt::WindowFullScreen))
        w->showMinimized();
}
