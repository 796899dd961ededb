/*
 * Creates the simulator's certificates with the openssl command and loads them for Qt's TLS
 * sockets. ensure() builds a CA, a server certificate signed by it and a self-signed one outside
 * that chain, skipping those whose files exist. Run it before asking for a configuration, since
 * configurations are read from the files it writes. A failed step stops it and leaves the reason
 * in m_error.
 */
#include "CertificateStore.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>

namespace {
// -nodes leaves the keys unencrypted, so neither openssl nor QSslKey needs a passphrase. The key
// type has to match the QSsl::Ec given when a key is loaded.
const QStringList EC_KEY = { "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes" };
const char SAN[] = "subjectAltName=IP:127.0.0.1,DNS:localhost";
}

CertificateStore::CertificateStore(const QString &stateDir)
    : m_dir(stateDir)
{
}

QString CertificateStore::path(const QString &name) const
{
    return QDir(m_dir).filePath(name);
}

QString CertificateStore::caFile() const
{
    return path("ca.pem");
}

// Arguments go to openssl as a list, without a shell, so paths with spaces need no quoting.
bool CertificateStore::run(const QStringList &args)
{
    QProcess p;
    // openssl writes its complaints to standard error; merging the channels lets readAll() below
    // pick them up for the message.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start("openssl", args);
    if (!p.waitForStarted(10000)) {
        m_error = "cannot start openssl: " + p.errorString();
        return false;
    }
    p.waitForFinished(60000);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        m_error = "openssl " + args.join(' ') + " failed: " + QString::fromLocal8Bit(p.readAll());
        return false;
    }
    return true;
}

bool CertificateStore::ensure()
{
    if (!QDir().mkpath(m_dir)) {
        m_error = "cannot create " + m_dir;
        return false;
    }
    // If either file is missing, both are made anew, since signing needs the certificate and its
    // key together. Removing server.pem then makes the next block issue a new server key and
    // certificate.
    const bool haveCa = QFile::exists(path("ca.pem")) && QFile::exists(path("ca.key"));
    if (!haveCa) {
        QFile::remove(path("server.pem")); // a new CA makes the old server certificate useless
        QStringList args = { "req", "-x509" };
        args << EC_KEY << "-keyout" << path("ca.key") << "-out" << path("ca.pem") << "-days"
             << "3650"
             << "-subj"
             << "/O=Corvella Simulator/CN=Corvella Simulator CA"
             << "-addext"
             << "basicConstraints=critical,CA:TRUE"
             << "-addext"
             << "keyUsage=critical,keyCertSign,cRLSign";
        if (!run(args))
            return false;
    }
    if (!QFile::exists(path("server.pem")) || !QFile::exists(path("server.key"))) {
        QStringList req = { "req" };
        req << EC_KEY << "-keyout" << path("server.key") << "-out" << path("server.csr") << "-subj"
            << "/O=Corvella Simulator/CN=localhost";
        if (!run(req))
            return false;
        // x509 -req does not copy extensions from the request by default, so the names and usages
        // are supplied in a file at signing.
        QFile ext(path("server.ext"));
        if (!ext.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            m_error = "cannot write " + ext.fileName();
            return false;
        }
        ext.write(QByteArray(SAN)
            + "\nbasicConstraints=CA:FALSE\n"
              "keyUsage=critical,digitalSignature,keyEncipherment\n"
              "extendedKeyUsage=serverAuth\n");
        ext.close();
        const QStringList sign = { "x509", "-req", "-in", path("server.csr"), "-CA", path("ca.pem"), "-CAkey",
            path("ca.key"), "-CAcreateserial", "-out", path("server.pem"), "-days", "825", "-sha256",
            "-extfile", path("server.ext") };
        if (!run(sign))
            return false;
        QFile::remove(path("server.csr"));
    }
    // Carries the same names as the server certificate, so a client that refuses it does so over
    // the missing chain to the CA and not over a host name mismatch.
    if (!QFile::exists(path("untrusted.pem")) || !QFile::exists(path("untrusted.key"))) {
        QStringList args = { "req", "-x509" };
        args << EC_KEY << "-keyout" << path("untrusted.key") << "-out" << path("untrusted.pem") << "-days"
             << "825"
             << "-subj"
             << "/O=Nobody You Trust/CN=localhost"
             << "-addext" << SAN;
        if (!run(args))
            return false;
    }
    return true;
}

QSslConfiguration CertificateStore::configuration(const QString &certFile, const QString &keyFile) const
{
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    QFile cert(certFile), key(keyFile);
    if (cert.open(QIODevice::ReadOnly))
        config.setLocalCertificate(QSslCertificate(&cert, QSsl::Pem));
    if (key.open(QIODevice::ReadOnly))
        config.setPrivateKey(QSslKey(&key, QSsl::Ec, QSsl::Pem));
    config.setPeerVerifyMode(QSslSocket::VerifyNone); // clients present no certificate
    config.setProtocol(QSsl::TlsV1_2OrLater);
    return config;
}

QSslConfiguration CertificateStore::trustedConfiguration() const
{
    return configuration(path("server.pem"), path("server.key"));
}

QSslConfiguration CertificateStore::untrustedConfiguration() const
{
    return configuration(path("untrusted.pem"), path("untrusted.key"));
}
