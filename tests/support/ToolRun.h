#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// What one run of a command-line tool left behind; exitCode stays -1 when the tool crashed
// or did not finish within a minute.
struct ToolRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs `program` with `arguments`, `input` on its standard input (then closed), in `env`.
ToolRun runTool(const QString &program, const QStringList &arguments, const QByteArray &input = {},
    const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment());
