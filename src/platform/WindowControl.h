#pragma once

#include <QPointer>
#include <QWindow>

// The desktop window's place among other windows: brought forward and kept in front while
// new orders wait, let go and minimised once they are answered. Phones and tablets have no
// such window; there every operation does nothing.
class WindowControl
{
public:
    virtual ~WindowControl() = default;

    // Whether there is a desktop window to move at all.
    virtual bool hasDesktopWindow() const = 0;
    // Activates the window and keeps it in front of all other windows.
    virtual void bringToFront() = 0;
    // Stops keeping the window in front; it stays where it is.
    virtual void releaseFront() = 0;
    // Stops keeping the window in front and minimises it; a full-screen window (a kiosk, where
    // nothing else is on the screen) is never minimised.
    virtual void sendToBack() = 0;

    static WindowControl *instance();
    // Installs `control` (not owned); nullptr restores the real one.
    static void setInstance(WindowControl *control);
};

// The real window, through Qt's window flags and states. The window is the one given, or
// else the application's first top-level window; on a mobile platform nothing happens.
class QtWindowControl : public WindowControl
{
public:
    void setWindow(QWindow *window) { _window = window; }
    QWindow *window() const;

    bool hasDesktopWindow() const override;
    void bringToFront() override;
    void releaseFront() override;
    void sendToBack() override;

private:
    void setStaysOnTop(QWindow *window, bool onTop);
    QPointer<QWindow> _window;
};
