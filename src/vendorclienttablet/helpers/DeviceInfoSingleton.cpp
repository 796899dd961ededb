/*
 * Forwards every call from QML to DeviceInfo or RuntimeInfo and holds no state itself. The size
 * reported through setApplicationSize goes to RuntimeInfo, so it is not tied to this object's
 * lifetime.
 */
#include "DeviceInfoSingleton.h"

#include "DeviceInfo.h"
#include "RuntimeInfo.h"

QString DeviceInfoSingleton::currentState() const
{
    return DeviceInfo::currentState();
}

QString DeviceInfoSingleton::currentDevice() const
{
    return DeviceInfo::currentDevice();
}

QString DeviceInfoSingleton::aspectRatio() const
{
    return DeviceInfo::aspectRatio();
}

bool DeviceInfoSingleton::isTablet() const
{
    return DeviceInfo::isTablet();
}

bool DeviceInfoSingleton::isIOS() const
{
    return DeviceInfo::isIOS();
}

QString DeviceInfoSingleton::appVersion() const
{
    return RuntimeInfo::appVersion();
}

void DeviceInfoSingleton::setApplicationSize(qreal width, qreal height)
{
    RuntimeInfo::setAppSize(QSizeF(width, height));
}
