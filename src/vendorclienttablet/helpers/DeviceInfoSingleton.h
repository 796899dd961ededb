#pragma once

#include <QObject>
#include <QQmlEngine>

// DeviceInfo for QML. The answers depend on the window's current size, so screens ask
// again (the functions) whenever they lay themselves out.
class DeviceInfoSingleton : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(DeviceInfo)
    QML_SINGLETON
public:
    using QObject::QObject;
    Q_INVOKABLE QString currentState() const;
    Q_INVOKABLE QString currentDevice() const;
    Q_INVOKABLE QString aspectRatio() const;
    Q_INVOKABLE bool isTablet() const;
    Q_INVOKABLE bool isIOS() const;
    // The application's own version number.
    Q_INVOKABLE QString appVersion() const;
    // Called by the window whenever its size changes, in layout units.
    Q_INVOKABLE void setApplicationSize(qreal width, qreal height);
};
