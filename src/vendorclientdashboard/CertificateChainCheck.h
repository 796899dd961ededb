#pragma once

#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QSslCertificate>
#include <QWebEngineCertificateError>

// The web engine checks certificates itself and knows nothing of the CA that the run was
// told to trust. A certificate error is accepted only when the server's chain verifies up
// to that CA for the page's host; every other certificate error is refused. It lives in the
// dashboard's own module, so the web engine's libraries load only when the dashboard opens;
// the CA comes from the caller (DashboardAddress.trustedCertificates()), since the module
// shares nothing else with the client.
class CertificateChainCheck : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // Whether `chain` (leaf first) is valid for `hostName` when `trusted` are the only
    // trusted roots. False for an empty chain or no trusted root.
    static bool chainEndsAt(
        const QList<QSslCertificate> &chain, const QString &hostName, const QList<QSslCertificate> &trusted);

    // The decision for one error of the web engine, against the run's configured CA given
    // as PEM texts.
    Q_INVOKABLE bool accepts(const QWebEngineCertificateError &error, const QByteArrayList &trustedPem) const;
};
