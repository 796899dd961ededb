#pragma once

#include <QLockFile>
#include <QString>

// Which process owns a settings folder. The client holds the lock for as long as it
// runs, so that one folder never has two clients (two alerts, two queues) and tools that
// edit the stored record can refuse while the client would overwrite their change. A lock
// left by a process that died is taken over.
class InstanceLock
{
public:
    // The lock of the folder that holds the stored settings (storageLocation()).
    explicit InstanceLock(const QString &settingsFolder);

    // True when this object now holds the lock; false while another live process does.
    bool tryAcquire();
    // Why the last tryAcquire() failed: LockFailedError while another process holds it.
    QLockFile::LockError error() const { return _lock.error(); }

    // Whether a live process other than this one holds the folder's lock.
    static bool isHeldElsewhere(const QString &settingsFolder);
    static QString lockFilePath(const QString &settingsFolder);

private:
    QLockFile _lock;
};
