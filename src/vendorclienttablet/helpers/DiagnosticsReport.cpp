/*
 * Gathers the facts for support as text and hands them out as a string, through the clipboard or
 * in a gzipped tar archive. summary() is the start of all three; the text forms add the last log
 * lines through textWithLogLines(), while the archive takes the log files whole. saveArchive()
 * reaches libarchive through the function pointers of ArchiveLibrary instead of calling it
 * directly. Once its output file exists, each failure exit removes it again and returns the reason
 * to QML in a map.
 */
#include "DiagnosticsReport.h"

#include "MessageLog.h"
#include "RegularFile.h"
#include "RuntimeConfig.h"
#include "RuntimeInfo.h"
#include "control/TabletAppController.h"
#include "model/AppModel.h"

#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLibrary>
#include <QSysInfo>

#include <archive.h>
#include <archive_entry.h>
#include <memory>
#include <unistd.h>

namespace {

// Converts before formatting, so that the fixed suffix is true whatever zone the time came in:
// 14:05:09 at two hours ahead of UTC reads "12:05:09 UTC".
QString utc(const QDateTime &time)
{
    return time.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral(" UTC");
}

// The one list of libarchive functions in use. It is expanded twice, to declare the pointers and
// to look them up, so a function added here gets both; one that is not listed has no pointer to
// call through.
#define CORVELLA_ARCHIVE_FUNCTIONS(X)                                                                        \
    X(archive_entry_free)                                                                                    \
    X(archive_entry_new)                                                                                     \
    X(archive_entry_set_filetype)                                                                            \
    X(archive_entry_set_mtime)                                                                               \
    X(archive_entry_set_pathname)                                                                            \
    X(archive_entry_set_perm)                                                                                \
    X(archive_entry_set_size)                                                                                \
    X(archive_error_string)                                                                                  \
    X(archive_write_add_filter_gzip)                                                                         \
    X(archive_write_close)                                                                                   \
    X(archive_write_data)                                                                                    \
    X(archive_write_free)                                                                                    \
    X(archive_write_header)                                                                                  \
    X(archive_write_new)                                                                                     \
    X(archive_write_open_fd)                                                                                 \
    X(archive_write_set_format_pax_restricted)

// libarchive, loaded when the first archive is made: staff make one rarely, and the library
// with its own (libxml2, nettle, acl, bz2) would otherwise load at every start.
struct ArchiveLibrary
{
// Each member has the name and exact type of the function in the libarchive header. decltype does
// not evaluate its operand, so naming the function here does not link the program to the library.
// The leading :: picks the global function, not the member of the same name.
#define CORVELLA_ARCHIVE_POINTER(name) decltype(&::name) name = nullptr;
    CORVELLA_ARCHIVE_FUNCTIONS(CORVELLA_ARCHIVE_POINTER)
#undef CORVELLA_ARCHIVE_POINTER

    // Null when the library or one of its functions cannot be found.
    static const ArchiveLibrary *get()
    {
        // Initialised once, by the first call. A failure is remembered too: after a null result
        // later calls return null without trying again until the program restarts.
        static const std::unique_ptr<const ArchiveLibrary> loaded = load();
        return loaded.get();
    }

private:
    static std::unique_ptr<const ArchiveLibrary> load()
    {
        // Kept loaded for the rest of the run. libarchive.so.13: the name libarchive 3 has
        // kept since its first release (Debian's libarchive13).
        static QLibrary library(QStringLiteral("archive"), 13);
        if (!library.load())
            return nullptr;
        auto api = std::make_unique<ArchiveLibrary>();
// A single missing function gives up the whole table, so callers that got a non-null table need
// not test the pointers one by one.
#define CORVELLA_ARCHIVE_RESOLVE(name)                                                                       \
    api->name = reinterpret_cast<decltype(&::name)>(library.resolve(#name));                                 \
    if (!api->name)                                                                                          \
        return nullptr;
        CORVELLA_ARCHIVE_FUNCTIONS(CORVELLA_ARCHIVE_RESOLVE)
#undef CORVELLA_ARCHIVE_RESOLVE
        return api;
    }
};

using Archive = std::unique_ptr<archive, decltype(&archive_write_free)>;

// Closed after the archive that writes to it has finished.
class Descriptor
{
public:
    // Takes over the descriptor and closes it on destruction. A negative number, from a failed
    // open, may be passed in and is left alone.
    explicit Descriptor(int descriptor)
        : fd(descriptor)
    {
    }
    // A copy would close the same descriptor number a second time, by when it could belong to
    // another file.
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    const int fd;
};

// Adds one regular file from memory, stamped with the current time. Returns false with
// libarchive's message in `error`; on success `error` is left as it was. The entry is freed on
// both paths by its unique_ptr.
bool addFile(
    const ArchiveLibrary &lib, archive *out, const QString &name, const QByteArray &content, QString *error)
{
    std::unique_ptr<archive_entry, decltype(&archive_entry_free)> entry(
        lib.archive_entry_new(), lib.archive_entry_free);
    lib.archive_entry_set_pathname(entry.get(), name.toUtf8().constData());
    // A tar header precedes its data and states the length, so the size has to be set before the
    // header is written.
    lib.archive_entry_set_size(entry.get(), content.size());
    lib.archive_entry_set_filetype(entry.get(), AE_IFREG);
    lib.archive_entry_set_perm(entry.get(), 0644);
    lib.archive_entry_set_mtime(entry.get(), QDateTime::currentSecsSinceEpoch(), 0);
    // The data call returns the number of bytes taken or a negative code, so anything but the full
    // length counts as failure, a short write included.
    if (lib.archive_write_header(out, entry.get()) != ARCHIVE_OK
        || lib.archive_write_data(out, content.constData(), size_t(content.size())) != content.size()) {
        *error = QString::fromLocal8Bit(lib.archive_error_string(out));
        return false;
    }
    return true;
}

} // namespace

QString DiagnosticsReport::summary() const
{
    // The time is invalid until a first answer has arrived, which the connection line below shows
    // as "none yet".
    TabletAppController *controller = AppModel::getInstance()->appController();
    const QDateTime last = controller->lastAnswerTime();
    const MessageLog *log = MessageLog::installed();
    QStringList lines {
        QStringLiteral("Corvella vendor %1").arg(RuntimeInfo::appVersion()),
        QStringLiteral("Qt %1 on %2").arg(QString::fromLatin1(qVersion()), QSysInfo::prettyProductName()),
        QStringLiteral("Service: %1").arg(RuntimeConfig::rootUrl()),
        QStringLiteral("Connection: %1, last answer %2")
            .arg(controller->loggedIn() ? QStringLiteral("connected") : QStringLiteral("not connected"),
                last.isValid() ? utc(last) : QStringLiteral("none yet")),
        QStringLiteral("Queued actions: %1").arg(controller->pendingActionCount()),
        QStringLiteral("Log folder: %1")
            .arg(log ? log->folder() : QStringLiteral("none (standard error only)")),
    };
    return lines.join(u'\n');
}

QString DiagnosticsReport::clipboardText() const
{
    int logLines = 0;
    return textWithLogLines(&logLines);
}

// Sets `logLines` to the number of lines really added, which stays 0 when no log is installed; the
// heading is there in either case.
QString DiagnosticsReport::textWithLogLines(int *logLines) const
{
    QString text = summary() + QStringLiteral("\n\nLast log lines:\n");
    *logLines = 0;
    if (const MessageLog *log = MessageLog::installed()) {
        // Each call copies the whole buffer under the log's lock: take it once.
        const QStringList lines = log->recentLines();
        // The start is held at 0 for a short log: with 250 lines the copy starts at index 50 and
        // takes 200, with 30 it starts at 0 and takes all 30.
        const QStringList last = lines.mid(qMax(0, int(lines.size()) - COPIED_LOG_LINES));
        *logLines = int(last.size());
        text += last.join(u'\n');
    }
    return text;
}

int DiagnosticsReport::copyToClipboard() const
{
    int logLines = 0;
    const QString text = textWithLogLines(&logLines);
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
    return logLines;
}

QVariant DiagnosticsReport::saveArchive(const QUrl &folder) const
{
    const auto failed = [](const QString &why) {
        return QVariantMap { { QStringLiteral("ok"), false }, { QStringLiteral("error"), why } };
    };
    const QString dir = folder.isLocalFile() ? folder.toLocalFile() : folder.toString();
    if (dir.isEmpty() || !QFileInfo(dir).isDir())
        return failed(tr("the folder %1 cannot be found").arg(dir));
    // Serves as the file name and also as the top folder inside the archive, so unpacking puts
    // everything in one folder of its own.
    const QString name
        = QStringLiteral("corvella-diagnostics-%1")
              .arg(QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss")));
    const QString path = QDir(dir).filePath(name + QStringLiteral(".tar.gz"));

    // Flushed ahead of reading the log files below, so that they include the latest messages.
    MessageLog *log = MessageLog::installed();
    if (log)
        log->flush();
    // The name is easy to guess: a link or a file planted there is refused, not written through.
    QString error;
    // Declared before the archive object, so it is destroyed after it: libarchive can still write
    // while it is being freed, and it does not close a descriptor that was handed to it.
    const Descriptor file(RegularFile::createNew(path, &error));
    // The path is not removed here, unlike in the exits below: this call created nothing, and what
    // stands at that path may be someone else's.
    if (file.fd < 0)
        return failed(error);
    const ArchiveLibrary *lib = ArchiveLibrary::get();
    if (!lib) {
        QFile::remove(path);
        return failed(tr("the archive library (libarchive) cannot be loaded"));
    }
    Archive out(lib->archive_write_new(), lib->archive_write_free);
    // Format and compression have to be chosen before the archive is opened.
    lib->archive_write_set_format_pax_restricted(out.get());
    lib->archive_write_add_filter_gzip(out.get());
    if (lib->archive_write_open_fd(out.get(), file.fd) != ARCHIVE_OK) {
        QFile::remove(path);
        return failed(QString::fromLocal8Bit(lib->archive_error_string(out.get())));
    }
    bool ok
        = addFile(*lib, out.get(), name + QStringLiteral("/summary.txt"), summary().toUtf8() + '\n', &error);
    for (const QString &file : log ? log->files() : QStringList()) {
        QFile in(file);
        // After a failed entry the remaining files are skipped, which also keeps the first error
        // message from being overwritten. A log file that cannot be opened is left out without
        // failing the archive.
        if (!ok || !in.open(QIODevice::ReadOnly))
            continue;
        ok = addFile(*lib, out.get(), name + QStringLiteral("/logs/") + QFileInfo(file).fileName(),
            in.readAll(), &error);
    }
    // The close stands first in the condition so that it runs even after a failed entry. It writes
    // out the last compressed data and the end of the archive, so a full disk may show up only
    // here.
    ok = lib->archive_write_close(out.get()) == ARCHIVE_OK && ok;
    if (!ok) {
        // Empty when the entries went well and only the close failed; the reason is then still
        // held by the archive object.
        if (error.isEmpty())
            error = QString::fromLocal8Bit(lib->archive_error_string(out.get()));
        QFile::remove(path);
        return failed(error);
    }
    return QVariantMap { { QStringLiteral("ok"), true }, { QStringLiteral("path"), path } };
}
