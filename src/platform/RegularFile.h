#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Reads small files that come from outside the program (a trust file named on the command
// line, a docket template named in the settings) without letting one bad name hang or
// exhaust the client: only a regular file is read, never a device (/dev/zero never ends)
// or a FIFO (opening one blocks until a writer comes), and never more than a limit.
class RegularFile
{
public:
    // 1 MB: far beyond any certificate bundle or docket template.
    static constexpr qint64 MAX_SMALL_FILE_SIZE = qint64(1024) * 1024;

    // What tells one version of a file from the next without reading it.
    struct Identity
    {
        QString path;
        qint64 modifiedNs = 0;
        qint64 size = 0;
        quint64 device = 0;
        quint64 inode = 0;
        bool operator==(const Identity &other) const = default;
    };

    // The identity of the regular file at `path`; nothing, with the reason in `error`, when
    // there is none there or it is something else.
    static std::optional<Identity> identify(const QString &path, QString *error);

    // The whole content of the regular file at `path` when it holds at most `maxBytes`;
    // nothing, with the reason in `error`, otherwise. At most `maxBytes` + 1 bytes are read.
    // `identity`, when given, receives the identity of the file that was read.
    static std::optional<QByteArray> read(const QString &path, QString *error,
        qint64 maxBytes = MAX_SMALL_FILE_SIZE, Identity *identity = nullptr);

    // Creates `path` as a new file that only the user may read and write, for writing. It
    // never follows a symlink and never replaces what is there: a name someone else chose
    // first is refused. The open descriptor, or -1 with the reason in `error`.
    static int createNew(const QString &path, QString *error);
};
