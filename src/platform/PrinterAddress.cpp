/*
 * Turns an address text into a TCP host and port or a device path, working on a strictly parsed
 * QUrl. Checks common to both forms come first, then the scheme picks the branch, and each refusal
 * goes through one lambda that fills the optional `why`.
 */
#include "PrinterAddress.h"

#include <QUrl>

std::optional<PrinterAddress> PrinterAddress::parse(const QString &text, QString *why)
{
    const auto refuse = [&](const QString &reason) -> std::optional<PrinterAddress> {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    const QString wants = QStringLiteral("tcp://HOST[:PORT] or file:///dev/usb/lp0");
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.hasQuery() || url.hasFragment() || !url.userInfo().isEmpty())
        return refuse(wants);
    PrinterAddress address;
    if (url.scheme() == QLatin1String("tcp")) {
        if (url.host().isEmpty() || !(url.path().isEmpty() || url.path() == QLatin1String("/")))
            return refuse(wants);
        const int port = url.port(DEFAULT_PORT);
        // An omitted port is already 9100 here, so this catches an explicit 0; 70000 fails earlier
        // as an invalid URL.
        if (port <= 0)
            return refuse(QStringLiteral("a port from 1 to 65535"));
        address.kind = Kind::Tcp;
        address.host = url.host();
        address.port = quint16(port);
        return address;
    }
    if (url.scheme() == QLatin1String("file")) {
        if (!url.host().isEmpty() || url.path().size() < 2 || url.path().endsWith(u'/'))
            return refuse(wants);
        address.kind = Kind::Device;
        address.devicePath = url.path();
        return address;
    }
    return refuse(wants);
}
