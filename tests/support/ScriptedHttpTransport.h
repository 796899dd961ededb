#pragma once

#include "HttpTransport.h"

#include <QPointer>
#include <functional>
#include <vector>

// A transport driven by the test: it records every request, and the test answers each
// transfer (or leaves it hanging) through the handle it gets back. A responder, when set,
// answers new transfers at once, which suits scripts such as "the network is down".
class ScriptedHttpTransport : public HttpTransport
{
public:
    class Transfer : public HttpTransfer
    {
    public:
        explicit Transfer(HttpRequestSpec request)
            : request(std::move(request))
        {
        }
        void close() override { closed = true; }

        // Answers with a status line and then the body.
        void respond(int status, const QByteArray &body, const HttpHeaders &headers = {});
        void respondHeadersOnly(int status, const HttpHeaders &headers = {});
        void completeBody(const QByteArray &body);
        void failIo(int code = 1, const QString &text = QStringLiteral("Connection refused"));
        void failSecurity(int code = 1, const QString &text = QStringLiteral("certificate untrusted"));

        QByteArray header(const QByteArray &name) const;
        HttpRequestSpec request;
        bool closed = false;
    };

    using Responder = std::function<void(Transfer &)>;

    HttpTransfer *start(const HttpRequestSpec &request, QString *error) override;

    void setResponder(Responder responder) { _responder = std::move(responder); }
    void setStartFailure(const QString &error) { _startFailure = error; }

    // Every transfer started so far, in order (entries of closed ones stay, as null once
    // their owner has deleted them).
    QList<QPointer<Transfer>> transfers() const { return _transfers; }
    // Transfers that are neither answered nor closed.
    QList<Transfer *> open() const;
    Transfer *last() const;
    int count() const { return int(_transfers.size()); }
    QList<HttpRequestSpec> requests() const { return _requests; }
    // Transfers that their owner has not deleted yet.
    int live() const;
    // Drops the records of past requests and of deleted transfers, so that a test that runs
    // for hours of virtual time measures the client, not this record.
    void forgetPast();

private:
    QList<QPointer<Transfer>> _transfers;
    QList<HttpRequestSpec> _requests;
    Responder _responder;
    QString _startFailure;
};
