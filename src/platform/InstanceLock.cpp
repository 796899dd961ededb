#include "InstanceLock.h"
#include "Logging.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

InstanceLock::InstanceLock(const QString &settingsFolder)
    : _path(lockFilePath(settingsFolder))
{
}

InstanceLock::~InstanceLock()
{
    if (_fd < 0)
        return;
    // Removed while still locked: whoever opened it meanwhile finds it gone and tries again.
    QFile::remove(_path);
    ::close(_fd);
}

bool InstanceLock::tryAcquire()
{
    if (_fd >= 0)
        return true;
    const QByteArray path = QFile::encodeName(_path);
    // A holder that ends between our open and our lock removes the file we locked; the
    // next round opens the one that names the folder's lock now.
    for (int round = 0; round < 3; ++round) {
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0) {
            _error = errno == EACCES || errno == EROFS || errno == EPERM ? QLockFile::PermissionError
                                                                         : QLockFile::UnknownError;
            return false;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            _error = errno == EWOULDBLOCK ? QLockFile::LockFailedError : QLockFile::UnknownError;
            ::close(fd);
            return false;
        }
        struct stat locked
        {
        };
        struct stat named
        {
        };
        if (::fstat(fd, &locked) == 0 && ::stat(path.constData(), &named) == 0
            && locked.st_dev == named.st_dev && locked.st_ino == named.st_ino) {
            const QByteArray pid = QByteArray::number(QCoreApplication::applicationPid()) + '\n';
            // Unreadable for whoever looks, but the lock is ours all the same.
            if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.constData(), size_t(pid.size()), 0) != pid.size())
                qCWarning(lcPlatform).noquote() << "Cannot write the process id into" << _path;
            _fd = fd;
            _error = QLockFile::NoError;
            return true;
        }
        ::close(fd);
    }
    _error = QLockFile::LockFailedError;
    return false;
}

void InstanceLock::sync()
{
    if (_fd >= 0)
        ::fdatasync(_fd);
}

bool InstanceLock::isHeldElsewhere(const QString &settingsFolder)
{
    InstanceLock probe(settingsFolder);
    return !probe.tryAcquire() && probe.error() == QLockFile::LockFailedError;
}

QString InstanceLock::lockFilePath(const QString &settingsFolder)
{
    return QDir(settingsFolder).filePath(QStringLiteral("corvella-vendor.lock"));
}
