#pragma once

#include <QString>

// Which layout variant the screens take: tablet or phone, portrait or landscape. A desktop
// always counts as a landscape tablet. The platform check is made once, at the first query
// of any kind, so no caller can see a desktop judged as mobile.
class DeviceInfo
{
public:
    static constexpr double REFERENCE_DENSITY = 160.0; // layout units per inch
    static constexpr double TABLET_MIN_INCHES = 5.0;

    static QString currentState();
    static QString currentDevice();
    static QString aspectRatio();
    static bool isTablet();
    static bool isIOS();

    // Forgets the platform check, for tests that change the runtime facts.
    static void resetForTesting();

private:
    static void checkPlatform();

    static QString _currentState;
    static bool _isMobile;
    static bool _sysChecked;
};
