#pragma once

#include <QList>
#include <QSslCertificate>
#include <QString>
#include <optional>

// What a run of the client is pointed at: the ordering service's host, extra trust for a
// development or test server, the public web site, and the support contacts shown to staff.
// Set once at start-up from the command line; tests set their own.
class RuntimeConfig
{
public:
    static inline const QString DEFAULT_API_HOST = QStringLiteral("api.corvella.example");
    static inline const QString DEFAULT_WEB_BASE = QStringLiteral("https://www.corvella.example");

    static QString apiHost();
    static void setApiHost(const QString &host);
    // "https://" + host + "/1.0"
    static QString rootUrl();

    static QString webBase();
    static void setWebBase(const QString &base);

    // Reads the PEM file; false (and nothing trusted) when it holds no certificate.
    static bool setCaFile(const QString &path, QString *error = nullptr);
    // The first half of setCaFile, which needs no application object: the file's content,
    // or nothing and "cannot read <path>: <why>" when it is no regular file of at most 1 MB.
    static std::optional<QByteArray> readCaFile(const QString &path, QString *error);
    // The second half: trusts the certificates of `pem`, read from `path`. Reading PEM
    // loads the TLS backend, which wants the application object to exist.
    static bool setCaCertificates(const QString &path, const QByteArray &pem, QString *error = nullptr);
    static QString caFile();
    static QList<QSslCertificate> extraCaCertificates();

    static QString supportServiceName();
    static QString supportEmail();
    static QString supportPhone();
};
