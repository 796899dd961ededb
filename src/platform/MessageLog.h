#pragma once

#include <QFile>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// The client's log: every message gets the time and its category, goes to standard error
// as before and is appended to a file that rotates at a fixed size, so a tablet can hand
// over its last days to support. Warnings are flushed at once so a crash loses none.
// Messages may come from any thread; one lock keeps lines whole and in order.
class MessageLog
{
public:
    static constexpr qint64 MAX_FILE_SIZE = 1024 * 1024;
    // The current file and the rotated ones before it.
    static constexpr int FILES_KEPT = 5;
    static constexpr int RECENT_LINES_KEPT = 200;
    static const QString FILE_NAME; // "corvella-vendor.log"

    explicit MessageLog(const QString &folder);
    ~MessageLog();
    MessageLog(const MessageLog &) = delete;
    MessageLog &operator=(const MessageLog &) = delete;

    // The folder of the log for a run: "logs" under the settings folder given for the run,
    // else the application's local data folder.
    static QString folderFor(const QString &configDir);

    // Makes `log` (not owned) the process's message handler; nullptr restores Qt's own.
    static void install(MessageLog *log);
    static MessageLog *installed();

    // One line: "2026-12-24T04:16:52.123Z warning corvella.service: text".
    static QString formatLine(QtMsgType type, const char *category, const QString &message);

    void write(QtMsgType type, const char *category, const QString &message);
    QString folder() const { return _folder; }
    // The log files, newest first.
    QStringList files() const;
    // The last lines written, oldest first.
    QStringList recentLines() const;
    void flush();

private:
    void rotate();

    QString _folder;
    mutable QMutex _mutex;
    QFile _file;
    QStringList _recent;
};
