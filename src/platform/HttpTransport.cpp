/*
 * Hands out the installed transport, or a shared network transport built on first need when none
 * is installed.
 */
#include "HttpTransport.h"
#include "NetworkHttpTransport.h"

namespace {
HttpTransport *g_installed = nullptr;
}

HttpTransport *HttpTransport::instance()
{
    if (!g_installed) {
        static NetworkHttpTransport network;
        return &network;
    }
    return g_installed;
}

void HttpTransport::setInstance(HttpTransport *transport)
{
    g_installed = transport;
}
