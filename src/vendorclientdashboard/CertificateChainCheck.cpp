#include "CertificateChainCheck.h"

#include <QSslConfiguration>
#include <QSslError>

bool CertificateChainCheck::chainEndsAt(
    const QList<QSslCertificate> &chain, const QString &hostName, const QList<QSslCertificate> &trusted)
{
    if (chain.isEmpty() || trusted.isEmpty() || hostName.isEmpty())
        return false;
    // QSslCertificate::verify checks against the default configuration's roots. For the
    // length of the call those are exactly the configured CA (no system roots), so a chain
    // that a public CA signed does not pass either; the old roots come back at once.
    QSslConfiguration saved = QSslConfiguration::defaultConfiguration();
    QSslConfiguration onlyTrusted = saved;
    onlyTrusted.setCaCertificates(trusted);
    QSslConfiguration::setDefaultConfiguration(onlyTrusted);
    const QList<QSslError> errors = QSslCertificate::verify(chain, hostName);
    QSslConfiguration::setDefaultConfiguration(saved);
    return errors.isEmpty();
}

bool CertificateChainCheck::accepts(
    const QWebEngineCertificateError &error, const QByteArrayList &trustedPem) const
{
    // An unknown authority is the one error that the configured CA can answer; an expired
    // or misnamed certificate stays refused whoever signed it.
    if (error.type() != QWebEngineCertificateError::CertificateAuthorityInvalid)
        return false;
    QList<QSslCertificate> trusted;
    for (const QByteArray &pem : trustedPem)
        trusted += QSslCertificate::fromData(pem, QSsl::Pem);
    return chainEndsAt(error.certificateChain(), error.url().host(), trusted);
}
