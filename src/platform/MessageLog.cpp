/*
 * Receives Qt's log messages through an installed handler and sends each line to standard error,
 * to a short list in memory and to a file that rotates by size. Messages may come from several
 * threads, so write() holds one mutex across all three outputs, and readers of the list take the
 * same mutex. Without a usable file the other two outputs go on. The installed object is reached
 * through a global pointer, which its destructor clears.
 */
#include "MessageLog.h"

#include <QDateTime>
#include <QDir>
#include <QStandardPaths>

#include <atomic>
#include <cstdio>

const QString MessageLog::FILE_NAME = QStringLiteral("corvella-vendor.log");

namespace {

// Read by every thread that logs; set while only the main thread runs.
std::atomic<MessageLog *> g_installed = nullptr;

const char *levelName(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return "debug";
    case QtInfoMsg:
        return "info";
    case QtWarningMsg:
        return "warning";
    case QtCriticalMsg:
        return "critical";
    case QtFatalMsg:
        return "fatal";
    }
    return "info";
}

void handleMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (MessageLog *log = g_installed)
        log->write(type, context.category, message);
}

// Index 0 is the file being written and higher numbers are older: index 2 gives
// "corvella-vendor.log.2".
QString rotatedName(const QString &folder, int index)
{
    const QString base = folder + QLatin1Char('/') + MessageLog::FILE_NAME;
    return index == 0 ? base : base + QLatin1Char('.') + QString::number(index);
}

} // namespace

MessageLog::MessageLog(const QString &folder)
    : _folder(folder)
{
    QDir().mkpath(folder);
    _file.setFileName(rotatedName(folder, 0));
    // A folder that cannot be written leaves the file closed: standard error still works.
    if (!_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        std::fprintf(stderr, "corvella-vendor: cannot write the log file %s\n", qPrintable(_file.fileName()));
}

MessageLog::~MessageLog()
{
    // Qt must not keep calling a handler that leads to a destroyed object; if another log has been
    // installed since, it stays.
    if (g_installed == this)
        install(nullptr);
}

QString MessageLog::folderFor(const QString &configDir)
{
    if (!configDir.isEmpty())
        return configDir + QStringLiteral("/logs");
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/logs");
}

void MessageLog::install(MessageLog *log)
{
    g_installed = log;
    // Passing nullptr gives messages back to Qt's default handler.
    qInstallMessageHandler(log ? handleMessage : nullptr);
}

MessageLog *MessageLog::installed()
{
    return g_installed;
}

QString MessageLog::formatLine(QtMsgType type, const char *category, const QString &message)
{
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs) + QLatin1Char(' ')
        + QLatin1String(levelName(type)) + QLatin1Char(' ') + QLatin1String(category ? category : "default")
        + QStringLiteral(": ") + message;
}

void MessageLog::write(QtMsgType type, const char *category, const QString &message)
{
    const QString line = formatLine(type, category, message);
    const QByteArray bytes = line.toUtf8() + '\n';
    // The line is formatted before the lock is taken, which keeps the time other threads wait
    // short.
    QMutexLocker lock(&_mutex);
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    _recent.append(line);
    if (_recent.size() > RECENT_LINES_KEPT)
        _recent.removeFirst();
    if (!_file.isOpen())
        return;
    // The size is tested before writing. With a limit of 1000 bytes, a file of 950 and a line of
    // 60 would reach 1010, so the line starts a new file. An empty file is not rotated, so a line
    // longer than the limit is still written.
    if (_file.size() > 0 && _file.size() + bytes.size() > MAX_FILE_SIZE)
        rotate();
    _file.write(bytes);
    // Warnings and worse reach the file at once, as the process may end right after them; quieter
    // lines may wait in the buffer.
    if (type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg)
        _file.flush();
}

// Called with the mutex held. If three files are kept, ".2" is deleted, ".1" becomes ".2" and the
// current file becomes ".1".
void MessageLog::rotate()
{
    _file.close();
    QFile::remove(rotatedName(_folder, FILES_KEPT - 1));
    // The oldest is moved first, because QFile::rename does not overwrite an existing file.
    for (int i = FILES_KEPT - 2; i >= 0; --i)
        QFile::rename(rotatedName(_folder, i), rotatedName(_folder, i + 1));
    _file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text);
}

QStringList MessageLog::files() const
{
    QStringList result;
    // The result runs from the current file to the oldest, leaving out those that do not exist.
    for (int i = 0; i < FILES_KEPT; ++i) {
        const QString name = rotatedName(_folder, i);
        if (QFile::exists(name))
            result.append(name);
    }
    return result;
}

QStringList MessageLog::recentLines() const
{
    QMutexLocker lock(&_mutex);
    return _recent;
}

void MessageLog::flush()
{
    QMutexLocker lock(&_mutex);
    if (_file.isOpen())
        _file.flush();
}
