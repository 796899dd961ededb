#pragma once
// The simulator's own certificate authority and its certificates, kept in the state folder
// so that a restarted simulator is trusted through the same CA file. Made with the openssl
// command-line tool on first use: EC keys, so a fresh state folder costs milliseconds.

#include <QSslConfiguration>
#include <QString>

class CertificateStore
{
public:
    explicit CertificateStore(const QString &stateDir);

    // Creates whatever is missing; false with errorText() when openssl fails.
    bool ensure();

    QString caFile() const; // PEM of the CA the client should trust
    QString errorText() const { return m_error; }

    // The server certificate signed by the CA (subjectAltName IP:127.0.0.1, DNS:localhost).
    QSslConfiguration trustedConfiguration() const;
    // A self-signed certificate for the same names that the CA never signed.
    QSslConfiguration untrustedConfiguration() const;

private:
    QString path(const QString &name) const;
    bool run(const QStringList &args);
    QSslConfiguration configuration(const QString &certFile, const QString &keyFile) const;

    QString m_dir;
    QString m_error;
};
