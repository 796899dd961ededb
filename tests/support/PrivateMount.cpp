/*
 * Mounts a small tmpfs over a temporary folder, inside a mount namespace entered once per process,
 * and can then switch it to read-only and back or fill it. Each step reports failure through
 * `why`, with the system's error text where a system call failed.
 */
#include "PrivateMount.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

// Reads `errno`, so it must run straight after the failed call, before anything else can change
// it.
QString lastError(const char *what)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno)));
}

// Once per process: mounts made afterwards are this process's (and its children's) alone.
bool enterPrivateNamespace(QString *why)
{
    // -1 means not tried yet, 0 refused, 1 entered. A refusal is remembered with its reason, so
    // later calls report the same without trying again.
    static int entered = -1;
    static QString reason;
    if (entered < 0) {
        // A new namespace alone is not enough: where / is a shared mount, new mounts would still
        // spread to the parent namespace until the whole tree is made private.
        entered = ::unshare(CLONE_NEWNS) == 0
            && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        if (!entered)
            reason = lastError("a private mount namespace");
    }
    if (!entered)
        *why = reason;
    return entered;
}

QByteArray options(qint64 bytes)
{
    return "size=" + QByteArray::number(bytes) + ",mode=0755";
}

} // namespace

std::unique_ptr<PrivateMount> PrivateMount::create(QString *why, qint64 bytes)
{
    if (!enterPrivateNamespace(why))
        return nullptr;
    std::unique_ptr<PrivateMount> m(new PrivateMount);
    m->_bytes = bytes;
    if (!m->_dir.isValid()) {
        *why = QStringLiteral("no temporary folder");
        return nullptr;
    }
    if (::mount("tmpfs", QFile::encodeName(m->path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
            options(bytes).constData())
        != 0) {
        *why = lastError("mounting a tmpfs");
        return nullptr;
    }
    // Set only after the mount succeeded, so the destructor of a half-made object does not try to
    // unmount.
    m->_mounted = true;
    return m;
}

PrivateMount::~PrivateMount()
{
    // Runs before `_dir` is destroyed, so the temporary folder is no longer a mount point when it
    // is removed. Detaching works even while files in it are still open.
    if (_mounted)
        ::umount2(QFile::encodeName(path()).constData(), MNT_DETACH);
}

bool PrivateMount::remount(unsigned long flags, QString *why)
{
    // A remount replaces the flags, so those of the first mount are given again; leaving out
    // MS_RDONLY is what makes it writable.
    if (::mount("tmpfs", QFile::encodeName(path()).constData(), "tmpfs",
            MS_REMOUNT | MS_NOSUID | MS_NODEV | flags, options(_bytes).constData())
        != 0) {
        *why = lastError("remounting the tmpfs");
        return false;
    }
    return true;
}

bool PrivateMount::makeReadOnly(QString *why)
{
    return remount(MS_RDONLY, why);
}

bool PrivateMount::makeWritable(QString *why)
{
    return remount(0, why);
}

bool PrivateMount::fill(const QString &fileName, QString *why)
{
    const int fd = ::open(QFile::encodeName(path() + QLatin1Char('/') + fileName).constData(),
        O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        *why = lastError("creating the filler");
        return false;
    }
    const QByteArray block(4096, 'x');
    while (::write(fd, block.constData(), size_t(block.size())) > 0) { }
    // Single bytes too, for what a whole block no longer fits in.
    while (::write(fd, "x", 1) == 1) { }
    // `errno` comes from the write that ended the loop. It is judged, and its text taken, before
    // `close` could change it.
    const bool full = errno == ENOSPC;
    if (!full)
        *why = lastError("filling the tmpfs");
    ::close(fd);
    return full;
}
