/*
 * Answers questions about the platform, versions and window size from one shared set of facts. A
 * text setter stores an override there; its getter returns that, or works the value out from Qt or
 * the build when none was set. The size simply starts at 1280 by 800.
 */
#include "RuntimeInfo.h"

#include <QSysInfo>
#include <QtGlobal>
#include <optional>

#ifndef CORVELLA_VERSION
#define CORVELLA_VERSION "0.0.0"
#endif

namespace {

QString platformCode()
{
#if defined(Q_OS_ANDROID)
    return QStringLiteral("AND");
#elif defined(Q_OS_IOS)
    return QStringLiteral("IOS");
#elif defined(Q_OS_WIN)
    return QStringLiteral("WIN");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("MAC");
#else
    return QStringLiteral("LNX");
#endif
}

struct Facts
{
    std::optional<QString> versionText;
    std::optional<QString> osName;
    std::optional<QString> appVersion;
    QSizeF appSize { 1280, 800 };
};

Facts &facts()
{
    static Facts f;
    return f;
}

} // namespace

QString RuntimeInfo::versionText()
{
    // An override counts even when it is an empty string; only an unset one gives way to the built
    // text.
    return facts().versionText.value_or(platformCode() + QLatin1Char(' ') + QLatin1String(qVersion()));
}

QString RuntimeInfo::osName()
{
    return facts().osName.value_or(QSysInfo::prettyProductName());
}

QString RuntimeInfo::appVersion()
{
    return facts().appVersion.value_or(QStringLiteral(CORVELLA_VERSION));
}

QSizeF RuntimeInfo::appSize()
{
    return facts().appSize;
}

void RuntimeInfo::setVersionText(const QString &text)
{
    facts().versionText = text;
}

void RuntimeInfo::setOsName(const QString &name)
{
    facts().osName = name;
}

void RuntimeInfo::setAppVersion(const QString &version)
{
    facts().appVersion = version;
}

void RuntimeInfo::setAppSize(const QSizeF &size)
{
    facts().appSize = size;
}

bool RuntimeInfo::isMobilePlatform()
{
    // Works on the reported texts, overrides included: "AND 6.4.2" gives "AND", so
    // `setVersionText` can change the answer.
    const QString code = versionText().left(3);
    return code == QLatin1String("AND") || code == QLatin1String("IOS")
        || osName().contains(QLatin1String("iPhone"));
}

bool RuntimeInfo::isKioskSession()
{
    // Set by the kiosk's systemd unit.
    return qEnvironmentVariableIntValue("CORVELLA_KIOSK_SESSION") == 1;
}
