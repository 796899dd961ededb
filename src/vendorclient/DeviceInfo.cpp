/*
 * Names the layout variant from the app's size and a platform answer that is cached after the
 * first query. The size is read again on each call, so on mobile a rotated window gets a new
 * answer, while a desktop's state is fixed whatever its size.
 */
#include "DeviceInfo.h"

#include "RuntimeInfo.h"

#include <algorithm>

QString DeviceInfo::_currentState = QStringLiteral("portraitPhone");
bool DeviceInfo::_isMobile = true;
bool DeviceInfo::_sysChecked = false;

void DeviceInfo::checkPlatform()
{
    if (_sysChecked)
        return;
    _isMobile = RuntimeInfo::isMobilePlatform();
    _sysChecked = true;
}

QString DeviceInfo::currentState()
{
    checkPlatform();
    if (!_isMobile)
        _currentState = QStringLiteral("landscapeTablet");
    else
        _currentState = aspectRatio() + (isTablet() ? QStringLiteral("Tablet") : QStringLiteral("Phone"));
    return _currentState;
}

QString DeviceInfo::currentDevice()
{
    return isTablet() ? QStringLiteral("tablet") : QStringLiteral("phone");
}

QString DeviceInfo::aspectRatio()
{
    checkPlatform();
    const QSizeF size = RuntimeInfo::appSize();
    return size.height() > size.width() ? QStringLiteral("portrait") : QStringLiteral("landscape");
}

bool DeviceInfo::isTablet()
{
    checkPlatform();
    if (!_isMobile)
        return true;
    const QSizeF size = RuntimeInfo::appSize();
    // The longer side decides, so turning the device changes nothing: 800 / 160 = 5.0 is a tablet,
    // 780 / 160 = 4.875 a phone.
    return std::max(size.width(), size.height()) / REFERENCE_DENSITY >= TABLET_MIN_INCHES;
}

bool DeviceInfo::isIOS()
{
    checkPlatform();
    return RuntimeInfo::versionText().contains(QLatin1String("IOS"));
}

void DeviceInfo::resetForTesting()
{
    _currentState = QStringLiteral("portraitPhone");
    _isMobile = true;
    _sysChecked = false;
}
