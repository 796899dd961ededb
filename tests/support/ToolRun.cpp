/*
 * Runs a tool to its end, blocking the caller, and collects its exit code and its output, read as
 * UTF-8.
 */
#include "ToolRun.h"

#include <QProcess>

ToolRun runTool(const QString &program, const QStringList &arguments, const QByteArray &input,
    const QProcessEnvironment &env)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, arguments);
    p.write(input);
    p.closeWriteChannel();
    ToolRun run;
    // On a timeout the untouched result goes back, without any output printed so far.
    if (!p.waitForFinished(60000))
        return run;
    // A crash gives -1 but keeps the output.
    run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    run.out = QString::fromUtf8(p.readAllStandardOutput());
    run.err = QString::fromUtf8(p.readAllStandardError());
    return run;
}
