#pragma once
// Every request the simulator receives, one JSON object per line, so tests can read what the
// client really sent. Credentials never reach the file: the value of any authorization
// header is replaced, and only the account's e-mail is noted.

#include "HttpMessage.h"

#include <QFile>
#include <QJsonObject>

class RequestLog
{
public:
    static inline const QByteArray REDACTED = "[redacted]";

    bool open(const QString &fileName); // appends; false when the file cannot be opened
    QString fileName() const { return m_file.fileName(); }

    // Appends one line made by entry().
    void write(const QJsonObject &entry);
    // extra carries what the simulator made of the request (answer status, fault, account).
    static QJsonObject entry(const HttpRequest &request, const QDateTime &at, const QJsonObject &extra);

private:
    QFile m_file;
};
