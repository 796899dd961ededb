#pragma once
// Watches a docket folder the way a point-of-sale printing integration would: every
// "receipt_*.xml" that appears (or was there at start) is printed and moved to "printed/";
// one that cannot be read as a docket goes to "rejected/". Nothing is deleted. A file still
// being written is left until it has stopped changing.

#include <QDateTime>
#include <QDir>
#include <QFileSystemWatcher>
#include <QHash>
#include <QObject>
#include <QTimer>

class DocketWatcher : public QObject
{
    Q_OBJECT
public:
    explicit DocketWatcher(const QString &dir, int width = 32, QObject *parent = nullptr);

    bool start(QString *error); // creates the folders, watches, and scans at once
    // Handles the dockets present now. With waitForStable, a file modified moments ago is
    // left for a later scan. Gives the number of files handled.
    int scan(bool waitForStable = true);

    QString printedDir() const { return m_dir.filePath("printed"); }
    QString rejectedDir() const { return m_dir.filePath("rejected"); }

signals:
    void printed(const QString &fileName, const QString &receipt);
    void rejected(const QString &fileName, const QString &reason);

private:
    QString moveInto(const QString &file, const QString &folder);

    QDir m_dir;
    int m_width;
    QFileSystemWatcher m_watcher;
    QTimer m_debounce;
    QTimer m_rescan;
    QHash<QString, QPair<qint64, QDateTime>> m_lastSeen;
};
