#include "InstanceLock.h"

#include <QDir>

InstanceLock::InstanceLock(const QString &settingsFolder)
    : _lock(lockFilePath(settingsFolder))
{
    // A live client never goes stale: only a dead holder's lock is taken over.
    _lock.setStaleLockTime(0);
}

bool InstanceLock::tryAcquire()
{
    return _lock.isLocked() || _lock.tryLock(0);
}

bool InstanceLock::isHeldElsewhere(const QString &settingsFolder)
{
    InstanceLock probe(settingsFolder);
    return !probe.tryAcquire() && probe._lock.error() == QLockFile::LockFailedError;
}

QString InstanceLock::lockFilePath(const QString &settingsFolder)
{
    return QDir(settingsFolder).filePath(QStringLiteral("corvella-vendor.lock"));
}
