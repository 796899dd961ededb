#pragma once

#include "HttpTransport.h"

#include <QNetworkAccessManager>

// Transfers over QNetworkAccessManager with the system's certificate checks. Extra trust
// (a test or development server's CA, from RuntimeConfig) is added per request, never by
// ignoring errors.
// Redirects are not followed and authentication prompts are not answered: a 301 or a 401
// comes back as the answer it is.
class NetworkHttpTransport : public HttpTransport
{
public:
    NetworkHttpTransport();

    HttpTransfer *start(const HttpRequestSpec &request, QString *error) override;

    // No data for this long after the status line ends the transfer as an I/O failure.
    static constexpr int STALL_TIMEOUT_MS = 10000;

private:
    QNetworkAccessManager _manager;
};
