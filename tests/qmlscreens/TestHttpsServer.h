#pragma once

#include <QSslCertificate>
#include <QSslKey>
#include <QSslServer>
#include <QVariantList>

// A tiny HTTPS server on loopback: "/vendor-dashboard/<id>" gives a small page, anything
// else 404. It records each request it reads.
class TestHttpsServer : public QSslServer
{
    Q_OBJECT
public:
    TestHttpsServer(const QSslCertificate &cert, const QList<QSslCertificate> &chain, const QSslKey &key);
    quint16 start();
    QVariantList requests() const { return _requests; }

private:
    void serve(QSslSocket *socket);
    QVariantList _requests;
};
