#pragma once

#include <QMetaType>
#include <QString>
#include <optional>

// Where a receipt printer is reached: a host and port for raw TCP ("tcp://HOST[:PORT]",
// port 9100 by default, as network receipt printers listen), or a device file
// ("file:///dev/usb/lp0" for a USB printer).
struct PrinterAddress
{
    static constexpr quint16 DEFAULT_PORT = 9100;

    enum class Kind { Tcp, Device };
    Kind kind = Kind::Tcp;
    QString host;
    quint16 port = DEFAULT_PORT;
    QString devicePath;

    // The address, or nothing with `why` saying what the text should look like.
    static std::optional<PrinterAddress> parse(const QString &text, QString *why = nullptr);
};
Q_DECLARE_METATYPE(PrinterAddress)
