/*
 * Holds the settings of a run in one process-wide object behind static accessors. Extra
 * certificates arrive in two steps, reading the file and then parsing it, which setCaFile() joins.
 * Nothing is locked, so the setters belong before any use from a second thread.
 */
#include "RuntimeConfig.h"

#include "RegularFile.h"

namespace {
struct Config
{
    QString apiHost = RuntimeConfig::DEFAULT_API_HOST;
    QString webBase = RuntimeConfig::DEFAULT_WEB_BASE;
    QString caFile;
    QList<QSslCertificate> ca;
    QString supportServiceName = QStringLiteral("Corvella Vendor Support");
    QString supportEmail = QStringLiteral("support@corvella.example");
    QString supportPhone = QStringLiteral("+00 0000 0000");
};

Config &config()
{
    // Built on the first call, which copies the default host and web base; that call must
    // therefore come after those static strings are initialised.
    static Config c;
    return c;
}
} // namespace

QString RuntimeConfig::apiHost()
{
    return config().apiHost;
}

void RuntimeConfig::setApiHost(const QString &host)
{
    config().apiHost = host;
}

QString RuntimeConfig::rootUrl()
{
    // Put together on each call, so a new host takes effect at once. The host may carry a port, as
    // in "box:8443", but no scheme or trailing slash.
    return QStringLiteral("https://") + config().apiHost + QStringLiteral("/1.0");
}

QString RuntimeConfig::webBase()
{
    return config().webBase;
}

void RuntimeConfig::setWebBase(const QString &base)
{
    QString b = base;
    // Strips every trailing slash, so "shop//" becomes "shop" and a path can be appended with its
    // own slash.
    while (b.endsWith(QLatin1Char('/')))
        b.chop(1);
    config().webBase = b;
}

bool RuntimeConfig::setCaFile(const QString &path, QString *error)
{
    // A local reason is needed because readCaFile() writes to its `error` untested, while here the
    // caller may pass null.
    QString why;
    const std::optional<QByteArray> pem = readCaFile(path, &why);
    if (!pem) {
        if (error)
            *error = why;
        return false;
    }
    return setCaCertificates(path, *pem, error);
}

std::optional<QByteArray> RuntimeConfig::readCaFile(const QString &path, QString *error)
{
    QString why;
    std::optional<QByteArray> pem = RegularFile::read(path, &why);
    if (!pem)
        *error = QStringLiteral("cannot read %1: %2").arg(path, why);
    return pem;
}

bool RuntimeConfig::setCaCertificates(const QString &path, const QByteArray &pem, QString *error)
{
    const QList<QSslCertificate> certs = QSslCertificate::fromData(pem, QSsl::Pem);
    if (certs.isEmpty()) {
        if (error)
            *error = QStringLiteral("%1 holds no PEM certificate").arg(path);
        return false;
    }
    // Reached only with at least one certificate, so a failed call leaves the earlier path and
    // list as they were. A successful one replaces the list rather than adding to it.
    config().caFile = path;
    config().ca = certs;
    return true;
}

QString RuntimeConfig::caFile()
{
    return config().caFile;
}

QList<QSslCertificate> RuntimeConfig::extraCaCertificates()
{
    return config().ca;
}

QString RuntimeConfig::supportServiceName()
{
    return config().supportServiceName;
}

QString RuntimeConfig::supportEmail()
{
    return config().supportEmail;
}

QString RuntimeConfig::supportPhone()
{
    return config().supportPhone;
}
