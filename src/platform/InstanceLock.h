#pragma once

#include <QLockFile>
#include <QString>

// Which process owns a settings folder. The client holds the lock for as long as it
// runs, so that one folder never has two clients (two alerts, two queues) and tools that
// edit the stored record can refuse while the client would overwrite their change. The
// lock is the kernel's (flock) on the folder's lock file, as QLockFile takes it too: it
// ends with the process that holds it, however that ends, so a dead holder's file is
// simply taken over.
class InstanceLock
{
public:
    // The lock of the folder that holds the stored settings (storageLocation()).
    explicit InstanceLock(const QString &settingsFolder);
    ~InstanceLock();
    InstanceLock(const InstanceLock &) = delete;
    InstanceLock &operator=(const InstanceLock &) = delete;

    // True when this object now holds the lock; false while another live process does.
    bool tryAcquire();
    // Why the last tryAcquire() failed: LockFailedError while another process holds it.
    QLockFile::LockError error() const { return _error; }
    // Puts the holder's process id, which the file names for whoever looks, on the disk.
    // The lock holds without it: the client does it once its first frame is drawn.
    void sync();

    // Whether a live process other than this one holds the folder's lock.
    static bool isHeldElsewhere(const QString &settingsFolder);
    static QString lockFilePath(const QString &settingsFolder);

private:
    QString _path;
    int _fd = -1;
    QLockFile::LockError _error = QLockFile::NoError;
};
