#pragma once

#include "HttpTransport.h"

#include <QNetworkAccessManager>

// Transfers over QNetworkAccessManager with the system's certificate checks. Extra trust
// (a test or development server's CA, from RuntimeConfig) is added per request, never by
// ignoring errors.
// Redirects are not followed and authentication prompts are not answered: a 301 or a 401
// comes back as the answer it is.
// The body is counted as it arrives; the caller's deadline is the only clock, since a
// server can keep any watch on silence alive with one byte at a time.
class NetworkHttpTransport : public HttpTransport
{
public:
    NetworkHttpTransport();

    HttpTransfer *start(const HttpRequestSpec &request, QString *error) override;

private:
    QNetworkAccessManager _manager;
};
