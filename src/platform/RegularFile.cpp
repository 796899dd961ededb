/*
 * Reads and creates files through POSIX calls, reporting failure as an empty optional or -1 with
 * the reason in `error`, which must not be null. `identify` looks a path up by name, while `read`
 * opens first and examines the descriptor. Both use the same type check and build identities the
 * same way, so their results can be compared.
 */
#include "RegularFile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The reason, or nothing, for a file that this class will not read.
std::optional<QString> refusal(const struct stat &status)
{
    if (S_ISDIR(status.st_mode))
        return QStringLiteral("it is a folder, not a file");
    if (!S_ISREG(status.st_mode))
        return QStringLiteral("it is not a regular file");
    return std::nullopt;
}

RegularFile::Identity identityOf(const QString &path, const struct stat &status)
{
    // Seconds and nanoseconds are joined into one number: 5 s and 7 ns become 5000000007.
    return { path, qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec,
        qint64(status.st_size), quint64(status.st_dev), quint64(status.st_ino) };
}

} // namespace

std::optional<RegularFile::Identity> RegularFile::identify(const QString &path, QString *error)
{
    struct stat status
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) {
        *error = systemError(errno);
        return std::nullopt;
    }
    if (const auto why = refusal(status)) {
        *error = *why;
        return std::nullopt;
    }
    return identityOf(path, status);
}

std::optional<QByteArray> RegularFile::read(
    const QString &path, QString *error, qint64 maxBytes, Identity *identity)
{
    // Opened without waiting, so a FIFO cannot block here; what was opened is then looked
    // at, so nothing can be swapped in between the look and the read.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        *error = systemError(errno);
        return std::nullopt;
    }
    struct stat status
    {
    };
    std::optional<QByteArray> content;
    if (::fstat(fd, &status) != 0) {
        *error = systemError(errno);
    } else if (const auto why = refusal(status)) {
        *error = *why;
    } else {
        QByteArray buffer;
        // One byte of room beyond the limit tells a full file from an oversized one. With a limit
        // of 10, a 10-byte file ends at `got` 10 and is accepted, while a 12-byte file fills all
        // 11 and is refused.
        buffer.resize(maxBytes + 1);
        qint64 got = 0;
        while (got < buffer.size()) {
            const ssize_t n = ::read(fd, buffer.data() + got, size_t(buffer.size() - got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                *error = systemError(errno);
                // Misses both branches after the loop, so `content` stays empty and the errno text
                // survives.
                got = -1;
                break;
            }
            if (n == 0)
                break;
            got += n;
        }
        if (got > maxBytes) {
            *error = QStringLiteral("it is larger than %1 bytes").arg(maxBytes);
        } else if (got >= 0) {
            buffer.truncate(got);
            content = std::move(buffer);
            if (identity)
                *identity = identityOf(path, status);
        }
    }
    ::close(fd);
    return content;
}

int RegularFile::createNew(const QString &path, QString *error)
{
    // O_EXCL makes the existence check and the creation one step, so of two callers racing for a
    // name only one gets a descriptor. The caller must close it.
    const int fd = ::open(QFile::encodeName(path).constData(),
        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        *error
            = errno == EEXIST ? QStringLiteral("a file of that name is there already") : systemError(errno);
    return fd;
}
