/*
 * Turns a request into a JSON object and appends it to the log as a single line. entry() touches
 * no file, so the caller can use the same object elsewhere too, and write() does nothing until
 * open() has succeeded.
 */
#include "RequestLog.h"

#include <QDateTime>
#include <QJsonDocument>

bool RequestLog::open(const QString &fileName)
{
    m_file.setFileName(fileName);
    return m_file.open(QIODevice::WriteOnly | QIODevice::Append);
}

QJsonObject RequestLog::entry(const HttpRequest &request, const QDateTime &at, const QJsonObject &extra)
{
    QJsonObject headers;
    for (const auto &h : request.headers) {
        // HTTP header names ignore case, so "authorization" has to match too.
        const bool secret = h.first.compare("Authorization", Qt::CaseInsensitive) == 0
            || h.first.compare("Proxy-Authorization", Qt::CaseInsensitive) == 0;
        const QString name = QString::fromLatin1(h.first);
        const QString value = QString::fromUtf8(secret ? REDACTED : h.second);
        // A header sent twice keeps both values, joined as HTTP would fold them.
        headers.insert(name, headers.contains(name) ? headers.value(name).toString() + ", " + value : value);
    }
    QJsonObject o { { "time", at.toUTC().toString(Qt::ISODateWithMs) },
        { "method", QString::fromLatin1(request.method) }, { "path", request.path },
        { "query", request.query }, { "headers", headers }, { "body", QString::fromUtf8(request.body) },
        { "peer", request.peer.toString() } };
    // Added last, so a member of extra replaces a standard one of the same name.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        o.insert(it.key(), it.value());
    return o;
}

void RequestLog::write(const QJsonObject &entry)
{
    if (!m_file.isOpen())
        return;
    // Compact JSON escapes line breaks inside texts, so an entry stays on one line.
    m_file.write(QJsonDocument(entry).toJson(QJsonDocument::Compact) + '\n');
    m_file.flush(); // readers may look at any moment
}
