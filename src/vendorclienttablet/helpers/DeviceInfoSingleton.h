#pragma once

#include <QObject>
#include <QQmlEngine>

// DeviceInfo for QML. The profile follows the window: bindings to it are re-evaluated when a
// new size changes the variant, the device or the aspect, and only then.
class DeviceInfoSingleton : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(DeviceInfo)
    QML_SINGLETON
    Q_PROPERTY(QString currentState READ currentState NOTIFY profileChanged)
    Q_PROPERTY(QString currentDevice READ currentDevice NOTIFY profileChanged)
    Q_PROPERTY(QString aspectRatio READ aspectRatio NOTIFY profileChanged)
    Q_PROPERTY(bool isTablet READ isTablet NOTIFY profileChanged)
public:
    // Makes the platform check: the first screen to touch the profile creates this object.
    explicit DeviceInfoSingleton(QObject *parent = nullptr);
    ~DeviceInfoSingleton() override;

    QString currentState() const;
    QString currentDevice() const;
    QString aspectRatio() const;
    bool isTablet() const;
    Q_INVOKABLE bool isIOS() const;
    // The application's own version number.
    Q_INVOKABLE QString appVersion() const;
    // Called by the window whenever its size changes, in layout units.
    Q_INVOKABLE void setApplicationSize(qreal width, qreal height);

    // The runtime facts changed behind the window's back (tests that play another device):
    // every engine's profile is compared again.
    static void runtimeFactsChanged();

signals:
    void profileChanged();

private:
    void recheck();

    // The variant and the aspect: together they tell the device as well.
    QString _shownState;
    QString _shownAspect;
};
