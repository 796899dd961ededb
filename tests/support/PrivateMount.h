#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>

// A folder that the code under test cannot write into, even as root (who writes into a
// mode 555 folder at will): a small tmpfs, made read-only or filled up, mounted in a mount
// namespace of this test process's own, so nothing stays mounted when the test ends.
// Processes that the test starts afterwards see it too. Where mounting is refused (no
// privilege for it), `create` gives nothing and says why, for a QSKIP.
class PrivateMount
{
public:
    // An empty, writable tmpfs of `bytes`, for the test to fill with what it needs first.
    static std::unique_ptr<PrivateMount> create(QString *why, qint64 bytes = 256 * 1024);
    ~PrivateMount();
    PrivateMount(const PrivateMount &) = delete;
    PrivateMount &operator=(const PrivateMount &) = delete;

    QString path() const { return _dir.path(); }
    bool makeReadOnly(QString *why);
    bool makeWritable(QString *why);
    // Fills the file system to the last byte with a file of this name.
    bool fill(const QString &fileName, QString *why);

private:
    PrivateMount() = default;
    bool remount(unsigned long flags, QString *why);

    QTemporaryDir _dir;
    qint64 _bytes = 0;
    bool _mounted = false;
};
