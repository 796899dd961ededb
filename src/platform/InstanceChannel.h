#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

// How a second start of the client on a settings folder hands over to the client that
// already runs there: the running one listens on a local socket named after the folder,
// and a second start asks it to bring its window forward instead of running a second
// client (two alerts, two queues, one journal). Only the holder of the folder's
// InstanceLock listens.
class InstanceChannel : public QObject
{
    Q_OBJECT
public:
    // What one connection may send, and how long it may take to send its line.
    static constexpr qint64 MAX_REQUEST_BYTES = 4096;
    static constexpr int CONNECTION_TIMEOUT_MS = 5000;

    explicit InstanceChannel(const QString &settingsFolder, QObject *parent = nullptr);
    ~InstanceChannel() override;

    // Starts listening; a socket left by a client that died is replaced.
    bool listen();

    // Asks the client running on `settingsFolder` to come forward; true once it confirmed.
    static bool askToShow(const QString &settingsFolder, int timeoutMs = 5000);
    // The socket's name: the same for every spelling of one folder, distinct per folder.
    static QString serverName(const QString &settingsFolder);

signals:
    void showRequested();

private:
    void onConnection();

    QString _name;
    QLocalServer *_server = nullptr;
};
