#include "LogCapture.h"

#include <QLoggingCategory>
#include <QtGlobal>

namespace {
LogCapture *g_capture = nullptr;
QStringList *g_lines = nullptr;
QtMessageHandler g_previous = nullptr;

void capture(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (!g_lines || type == QtCriticalMsg || type == QtFatalMsg) {
        if (g_previous)
            g_previous(type, context, message);
        return;
    }
    g_lines->append(message);
    // A warning still reaches the test's own handler, so QTest::ignoreMessage sees it; so
    // does every line of the test's own (outside the client's categories), such as figures
    // it prints.
    const bool clientLine = context.category && qstrncmp(context.category, "corvella.", 9) == 0;
    if ((type == QtWarningMsg || !clientLine) && g_previous)
        g_previous(type, context, message);
}
} // namespace

LogCapture::LogCapture()
{
    g_capture = this;
    g_lines = &_lines;
    g_previous = qInstallMessageHandler(capture);
    // Every level of the client's own lines, answer bodies apart: what reaches the log
    // at any level must be checked.
    QLoggingCategory::setFilterRules(
        QStringLiteral("corvella.*.debug=true\ncorvella.service.bodies.debug=false"));
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(g_previous);
    QLoggingCategory::setFilterRules(QString());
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
