/*
 * Looks up headers, builds responses and takes requests off a connection's byte buffer. Bytes
 * collect in the parser through feed(), and a next() call either removes one complete request or
 * leaves its bytes in place until the rest arrives. Responses go the other way: json() and text()
 * fill a record, and serialize() turns it into wire bytes. Header lists keep their order and are
 * searched without regard to case.
 */
#include "HttpMessage.h"

#include <QJsonObject>
#include <QUrl>

// An absent header and one with an empty value both give an empty array; hasHeader() tells them
// apart.
QByteArray HttpRequest::header(const QByteArray &name) const
{
    for (const auto &h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    return {};
}

bool HttpRequest::hasHeader(const QByteArray &name) const
{
    for (const auto &h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The default depends on the version: HTTP/1.0 closes unless the client asks for keep-alive, later
// 1.x versions stay open unless it asks for close.
bool HttpRequest::wantsClose() const
{
    const QByteArray conn = header("Connection").toLower();
    if (version == "HTTP/1.0")
        return !conn.contains("keep-alive");
    return conn.contains("close");
}

HttpResponse HttpResponse::json(int status, const QJsonDocument &doc)
{
    return text(status, doc.toJson(QJsonDocument::Compact), "application/json");
}

HttpResponse HttpResponse::json(int status, const QJsonObject &obj)
{
    return json(status, QJsonDocument(obj));
}

HttpResponse HttpResponse::text(int status, const QByteArray &body, const QByteArray &contentType)
{
    HttpResponse r;
    r.status = status;
    r.body = body;
    if (!contentType.isEmpty())
        r.setHeader("Content-Type", contentType);
    return r;
}

// Replaces the value of a header already in the list, keeping its place and first spelling, so a
// repeated call adds no second line.
void HttpResponse::setHeader(const QByteArray &name, const QByteArray &value)
{
    for (auto &h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0) {
            h.second = value;
            return;
        }
    }
    headers.append({ name, value });
}

QByteArray HttpResponse::header(const QByteArray &name) const
{
    for (const auto &h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    return {};
}

QByteArray HttpResponse::reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 408:
        return "Request Timeout";
    case 411:
        return "Length Required";
    case 413:
        return "Payload Too Large";
    case 431:
        return "Request Header Fields Too Large";
    case 500:
        return "Internal Server Error";
    case 501:
        return "Not Implemented";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    case 504:
        return "Gateway Timeout";
    default:
        return "Status";
    }
}

// keepAlive alone decides the Connection line, so a handler's own Connection header counts only if
// the caller has worked it into that argument.
QByteArray HttpResponse::serialize(bool keepAlive) const
{
    QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n";
    for (const auto &h : headers) {
        if (h.first.compare("Content-Length", Qt::CaseInsensitive) == 0
            || h.first.compare("Connection", Qt::CaseInsensitive) == 0)
            continue; // always computed here so they can never disagree with the body
        out += h.first + ": " + h.second + "\r\n";
    }
    out += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    out += keepAlive ? "Connection: keep-alive\r\n" : "Connection: close\r\n";
    out += "\r\n";
    out += body;
    return out;
}

// Leaves the buffer as it is, so another next() call would meet the same bytes; the caller has to
// stop here.
HttpRequestParser::State HttpRequestParser::fail(int status, const QByteArray &text)
{
    m_errorStatus = status;
    m_errorText = text;
    return State::Error;
}

HttpRequestParser::State HttpRequestParser::next(HttpRequest &out)
{
    // Tolerate stray line breaks between requests, as RFC 9112 asks servers to.
    while (m_buffer.startsWith("\r\n"))
        m_buffer.remove(0, 2);

    const int headEnd = m_buffer.indexOf("\r\n\r\n");
    if (headEnd < 0) {
        // Without this limit a client that never ends its headers would grow the buffer without
        // end.
        if (m_buffer.size() > MAX_HEADER_BYTES)
            return fail(431, "header section too large");
        return State::NeedMore;
    }
    // The end of the headers can arrive in the same feed that passes the limit, which the check
    // above does not see.
    if (headEnd > MAX_HEADER_BYTES)
        return fail(431, "header section too large");

    const QList<QByteArray> lines = m_buffer.left(headEnd).split('\n');
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    if (requestLine.size() != 3 || requestLine[0].isEmpty() || !requestLine[1].startsWith('/')
        || !requestLine[2].startsWith("HTTP/1."))
        return fail(400, "malformed request line");

    HttpRequest req;
    req.method = requestLine[0];
    req.target = requestLine[1];
    req.version = requestLine[2];
    for (int i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].endsWith('\r') ? lines[i].chopped(1) : lines[i];
        const int colon = line.indexOf(':');
        // Zero is refused too: a line that starts with a colon has no name.
        if (colon <= 0)
            return fail(400, "malformed header line");
        req.headers.append({ line.left(colon).trimmed(), line.mid(colon + 1).trimmed() });
    }

    if (!req.header("Transfer-Encoding").isEmpty())
        return fail(501, "chunked request bodies are not supported");
    qint64 length = 0;
    const QByteArray lengthText = req.header("Content-Length");
    if (!lengthText.isEmpty()) {
        bool ok = false;
        length = lengthText.toLongLong(&ok);
        if (!ok || length < 0)
            return fail(400, "bad Content-Length");
        // Checked before waiting for the body, so an oversized one is refused from its headers
        // alone.
        if (length > MAX_BODY_BYTES)
            return fail(413, "body too large");
    }
    // The 4 is the \r\n\r\n after the headers. With "GET /a HTTP/1.1" and "Content-Length: 5" as
    // the only lines, headEnd is 15 + 2 + 17 = 34 and total is 43.
    const qint64 total = headEnd + 4 + length;
    // Nothing of this request has been removed yet, so its headers are parsed again when more
    // bytes arrive.
    if (m_buffer.size() < total)
        return State::NeedMore;

    req.body = m_buffer.mid(headEnd + 4, length);
    m_buffer.remove(0, total);

    // Split before decoding, so an encoded question mark stays in the path: "/a%3Fb?x=1" gives
    // path "/a?b" and query "x=1".
    const int q = req.target.indexOf('?');
    const QByteArray rawPath = q < 0 ? req.target : req.target.left(q);
    req.query = q < 0 ? QString() : QString::fromUtf8(req.target.mid(q + 1));
    req.path = QUrl::fromPercentEncoding(rawPath);
    out = req;
    return State::Ready;
}
