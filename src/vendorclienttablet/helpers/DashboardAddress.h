#pragma once

#include <QByteArrayList>
#include <QObject>
#include <QQmlEngine>

// The address of the vendor's dashboard page on the public web site.
class DashboardAddress : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    // The web base, "/vendor-dashboard/" and the id; empty when the id is not usable, so
    // that nothing is loaded for it.
    static QString forVendor(const QString &webBase, const QString &vendorId);
    Q_INVOKABLE QString url(const QString &vendorId) const;
    // The CA certificates the run was told to trust, as PEM, for the dashboard's certificate
    // check.
    Q_INVOKABLE QByteArrayList trustedCertificates() const;
};
