#pragma once

#include <QDebug>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTest>

// A program of a test whose standard output is read line by line; killed with the test, and
// its output and log shown when the test failed.
class LineProcess
{
public:
    explicit LineProcess(const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
    {
        _process.setProcessEnvironment(environment);
        QObject::connect(&_process, &QProcess::readyReadStandardOutput, [this] {
            _pending += _process.readAllStandardOutput();
            qsizetype end;
            while ((end = _pending.indexOf('\n')) >= 0) {
                _lines << QString::fromUtf8(_pending.left(end));
                _pending.remove(0, end + 1);
            }
        });
    }
    ~LineProcess()
    {
        if (_process.state() != QProcess::NotRunning) {
            _process.kill();
            _process.waitForFinished(10000);
        }
        if (QTest::currentTestFailed())
            qInfo().noquote() << _process.program() << "said:" << _lines.join(" | ") << "\nits log:"
                              << QString::fromUtf8(_process.readAllStandardError()).right(6000);
    }
    LineProcess(const LineProcess &) = delete;
    LineProcess &operator=(const LineProcess &) = delete;

    void start(const QString &program, const QStringList &arguments) { _process.start(program, arguments); }
    const QStringList &lines() const { return _lines; }
    qsizetype lineCount() const { return _lines.size(); }
    // Whether a line of output since `from` equals `line`.
    bool said(const QString &line, qsizetype from = 0) const { return _lines.indexOf(line, from) >= 0; }
    // The lines since `from` that begin with `prefix`.
    QStringList linesStartingWith(const QString &prefix, qsizetype from = 0) const
    {
        QStringList found;
        for (qsizetype i = from; i < _lines.size(); ++i) {
            if (_lines[i].startsWith(prefix))
                found << _lines[i];
        }
        return found;
    }
    QProcess &process() { return _process; }

private:
    QProcess _process;
    QStringList _lines;
    QByteArray _pending;
};
