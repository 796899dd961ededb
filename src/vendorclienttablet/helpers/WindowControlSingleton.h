#pragma once

#include <QObject>
#include <QQmlEngine>

// The desktop window control for QML; see WindowControl. Main.qml hands it its window.
class WindowControlSingleton : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(WindowControl)
    QML_SINGLETON
public:
    using QObject::QObject;
    Q_INVOKABLE bool hasDesktopWindow() const;
    Q_INVOKABLE void bringToFront();
    Q_INVOKABLE void releaseFront();
    Q_INVOKABLE void sendToBack();
    // The window to control; without one the application's first window is used.
    Q_INVOKABLE void setWindow(QObject *window);
};
