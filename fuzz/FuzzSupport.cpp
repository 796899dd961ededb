/*
 * Prepares the process once for the fuzz targets and turns their raw bytes into text.
 */
#include "FuzzSupport.h"

#include <QCoreApplication>

namespace {
void quiet(QtMsgType, const QMessageLogContext &, const QString &) { }
}

namespace FuzzSupport {

void init()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    qInstallMessageHandler(quiet);
    // QCoreApplication keeps a reference to argc and uses argv throughout its life, so these are
    // static too.
    static int argc = 1;
    static char name[] = "corvella-fuzz";
    static char *argv[] = { name, nullptr };
    static QCoreApplication app(argc, argv);
}

QString text(const uint8_t *data, size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
}

} // namespace FuzzSupport
