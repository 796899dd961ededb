#pragma once
// The HTTP/1.1 request and response records of the simulator, and an incremental parser
// that turns the bytes of one connection into requests. Only what the client and the test
// tools send is supported: Content-Length bodies, no chunked uploads, no pipelined upgrades.

#include <QByteArray>
#include <QHostAddress>
#include <QJsonDocument>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrlQuery>

using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;

struct HttpRequest
{
    QByteArray method;
    QByteArray target; // as sent: path plus optional "?query"
    QString path; // percent-decoded path without the query
    QString query; // raw query text after "?", unchanged
    QByteArray version;
    HttpHeaders headers;
    QByteArray body;
    QHostAddress peer;

    QByteArray header(const QByteArray &name) const; // first match, case-insensitive
    bool hasHeader(const QByteArray &name) const;
    QUrlQuery queryItems() const { return QUrlQuery(query); }
    bool wantsClose() const;
};

struct HttpResponse
{
    int status = 200;
    HttpHeaders headers;
    QByteArray body;

    static HttpResponse json(int status, const QJsonDocument &doc);
    static HttpResponse json(int status, const QJsonObject &obj);
    static HttpResponse text(
        int status, const QByteArray &body, const QByteArray &contentType = "text/plain; charset=utf-8");
    void setHeader(const QByteArray &name, const QByteArray &value);
    QByteArray header(const QByteArray &name) const;
    QByteArray serialize(bool keepAlive) const;
    static QByteArray reasonPhrase(int status);
};

// Feeds on raw bytes and yields complete requests one at a time. After an error the
// connection is beyond repair: the caller answers errorStatus() and closes.
class HttpRequestParser
{
public:
    enum class State { NeedMore, Ready, Error };

    static constexpr int MAX_HEADER_BYTES = 64 * 1024;
    static constexpr int MAX_BODY_BYTES = 4 * 1024 * 1024;

    void feed(const QByteArray &bytes) { m_buffer.append(bytes); }
    State next(HttpRequest &out); // Ready: out holds the next request, removed from the buffer
    int errorStatus() const { return m_errorStatus; }
    QByteArray errorText() const { return m_errorText; }
    bool hasBufferedBytes() const { return !m_buffer.isEmpty(); }

private:
    State fail(int status, const QByteArray &text);
    QByteArray m_buffer;
    int m_errorStatus = 400;
    QByteArray m_errorText;
};
