#include "LogCapture.h"

#include <QtGlobal>

namespace {
LogCapture *g_capture = nullptr;
QStringList *g_lines = nullptr;
QtMessageHandler g_previous = nullptr;

void capture(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (g_lines && type == QtDebugMsg)
        g_lines->append(message);
    else if (g_previous)
        g_previous(type, context, message);
}
} // namespace

LogCapture::LogCapture()
{
    g_capture = this;
    g_lines = &_lines;
    g_previous = qInstallMessageHandler(capture);
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(g_previous);
    g_capture = nullptr;
    g_lines = nullptr;
}

QStringList LogCapture::matching(const QString &text) const
{
    QStringList result;
    for (const QString &line : _lines) {
        if (line.contains(text))
            result.append(line);
    }
    return result;
}
