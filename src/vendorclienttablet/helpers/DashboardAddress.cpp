/*
 * Joins the configured web base and a vendor id into the dashboard's address, and passes on the
 * run's extra CA certificates as PEM.
 */
#include "DashboardAddress.h"

#include "RuntimeConfig.h"
#include "VendorIdValidator.h"

#include <QSslCertificate>

QString DashboardAddress::forVendor(const QString &webBase, const QString &vendorId)
{
    // The id enters the path unescaped, so anything but a plain identifier is refused.
    if (!VendorIdValidator::isPlainIdentifier(vendorId))
        return QString();
    return webBase + QStringLiteral("/vendor-dashboard/") + vendorId;
}

QString DashboardAddress::url(const QString &vendorId) const
{
    return forVendor(RuntimeConfig::webBase(), vendorId);
}

QByteArrayList DashboardAddress::trustedCertificates() const
{
    QByteArrayList pem;
    for (const QSslCertificate &certificate : RuntimeConfig::extraCaCertificates())
        pem.append(certificate.toPem());
    return pem;
}
