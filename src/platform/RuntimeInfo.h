#pragma once

#include <QSizeF>
#include <QString>

// Facts about the runtime that the device profile and the screens read. The real values
// come from Qt and the window; tests set their own.
class RuntimeInfo
{
public:
    // Three-letter platform code, a blank, then Qt's version ("LNX 6.4.2", "AND 6.4.2").
    static QString versionText();
    static QString osName();
    static QString appVersion();
    // Whether these facts name a phone or tablet operating system (Android, iOS, an iPhone),
    // where there is no desktop window.
    static bool isMobilePlatform();
    // Whether the client runs as the kiosk session (corvella-vendor-autostart kiosk), whose
    // compositor never blanks the screen.
    static bool isKioskSession();
    // The application's current size in layout units.
    static QSizeF appSize();

    static void setVersionText(const QString &text);
    static void setOsName(const QString &name);
    static void setAppVersion(const QString &version);
    static void setAppSize(const QSizeF &size);
};
