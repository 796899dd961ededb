#include "CorvellaPOSService.h"

#include "Logging.h"
#include "presenter/DocketFailureNotice.h"
#include "settings/VendorSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <sys/statvfs.h>
#include <unistd.h>

namespace {

// Why a docket could not be placed in `folder`, in words staff can act on.
QString unwritableReason(const QString &folder, const QFileDevice &file)
{
    const QByteArray path = QFile::encodeName(folder);
    // The word struct is needed because a function has the same name; the braces zero the fields.
    struct statvfs disc
    {
    };
    // When the call fails its fields are not consulted, and only the access check and the file's
    // own error are left to explain the failure.
    const bool known = ::statvfs(path.constData(), &disc) == 0;
    if ((known && (disc.f_flag & ST_RDONLY)) || ::access(path.constData(), W_OK) != 0)
        return QStringLiteral("the docket folder is read-only");
    // f_bavail counts the blocks open to ordinary users, so a disc with nothing left but its
    // reserved blocks is reported as full too.
    if (known && disc.f_bavail == 0)
        return QStringLiteral("the disc is full");
    return QStringLiteral("the docket could not be written (%1)").arg(file.errorString());
}

} // namespace

// The notice may be null, in which case failures are only logged. The clock is the local time
// until another source is set.
CorvellaPOSService::CorvellaPOSService(DocketFailureNotice *failureNotice)
    : _failureNotice(failureNotice)
    , _now([] { return QDateTime::currentDateTime(); })
{
}

// The source is called once for each docket whose data is filled in. An empty function would throw
// there, and the accept would report the docket as not written.
void CorvellaPOSService::setCurrentDateTimeSource(std::function<QDateTime()> source)
{
    _now = std::move(source);
}

std::optional<QString> CorvellaPOSService::onAcceptOrder(const OrderModelPtr &order)
{
    if (!order)
        return std::nullopt;
    return onAcceptOrder(*order);
}

// Gives the bare file name of the docket written, without its folder. An empty result covers both
// a docket that was not wanted, which is silent, and one that failed, which is reported first.
std::optional<QString> CorvellaPOSService::onAcceptOrder(const OrderModel &order)
{
    // Nothing may reach the accept that called us: the docket is given up instead.
    std::optional<QString> notWritten;
    try {
        VendorSettings *settings = VendorSettings::shared();
        if (!settings)
            return std::nullopt;
        // Folder, mode and template name are read at each accept, so a changed setting applies
        // from the next order.
        _outputDir = settings->posIntegrationOutputDir();
        if (settings->posIntegrationMode() != VendorSettings::VENDOR_SETTINGS_POS_INTEGRATION_MODE_IMPOS)
            return std::nullopt;
        loadReceiptTemplate(settings->posIntegrationReceiptTemplateFilename());
        notWritten = writeReceiptFromTemplate(order);
    } catch (const std::exception &e) {
        notWritten
            = QStringLiteral("the docket could not be built (%1)").arg(QString::fromLocal8Bit(e.what()));
    }
    // Here a value means failure: it holds the reason.
    if (notWritten) {
        reportNotWritten(order.so_id, *notWritten);
        return std::nullopt;
    }
    return docketFileName(order.so_id);
}

void CorvellaPOSService::reportNotWritten(const QString &soId, const QString &reason) const
{
    // The id is quoted: it comes from the service and could hold anything.
    qCWarning(lcDocket).nospace() << "Docket for order " << soId
                                  << " not written: " << qUtf8Printable(reason);
    if (_failureNotice)
        _failureNotice->noteNotWritten(soId, reason);
}

void CorvellaPOSService::loadReceiptTemplate(const QString &fileName)
{
    if (fileName.isEmpty()) {
        _templateSource.reset();
        _templateXML = DocketLayout::builtInTemplate();
        return;
    }
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    TemplateSource source { QDir(documents).filePath(fileName), std::nullopt };
    QString why;
    source.identity = RegularFile::identify(source.path, &why);
    // Parsing a large template takes long enough to stall the counter: only a changed file
    // is read again, and a changed one takes effect at the next accept.
    if (_templateXML && _templateSource == source)
        return;

    if (source.identity) {
        RegularFile::Identity read;
        if (const std::optional<QByteArray> content
            = RegularFile::read(source.path, &why, RegularFile::MAX_SMALL_FILE_SIZE, &read)) {
            source.identity = read;
            _templateXML = DocketTemplate::parse(QString::fromUtf8(*content));
            if (!_templateXML)
                why = QStringLiteral("it is not well-formed XML");
        }
    }
    _templateSource = source;
    if (!_templateXML) {
        qCWarning(lcDocket).nospace()
            << "Docket template " << source.path << " not used: " << qUtf8Printable(why)
            << "; using the built-in template";
        _templateXML = DocketLayout::builtInTemplate();
    }
}

// Accepts ASCII letters, digits, hyphen and underscore only. "A-17_b" passes; "../x" and "A.1" do
// not, since a slash or dot could change which file the name refers to.
bool CorvellaPOSService::isSafeFileNameComponent(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        const bool ok = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9')
            || u == u'-' || u == u'_';
        if (!ok)
            return false;
    }
    return true;
}

// Builds the text by hand, so the result does not depend on the system's locale: 5 March 2024 at
// 00:07:09 gives "05/03/24 12:07:09 AM".
QString CorvellaPOSService::formatOrderDate(const QDateTime &time)
{
    const QDate d = time.date();
    const QTime t = time.time();
    // Hours 0 and 12 both show as 12, and 13 shows as 1.
    const int hour12 = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
    const auto two = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    return QStringLiteral("%1/%2/%3 %4:%5:%6 %7")
        .arg(two(d.day()), two(d.month()), two(d.year() % 100), two(hour12), two(t.minute()), two(t.second()),
            t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

// Does no checking of its own; writeReceiptFromTemplate tests the id before using the name.
QString CorvellaPOSService::docketFileName(const QString &soId)
{
    return QStringLiteral("receipt_") + soId + QStringLiteral(".xml");
}

std::optional<QString> CorvellaPOSService::writeReceiptFromTemplate(const OrderModel &order)
{
    if (!isSafeFileNameComponent(order.so_id))
        return QStringLiteral("the order id is not a safe file name");
    if (!_templateXML)
        _templateXML = DocketLayout::builtInTemplate();
    const std::optional<DocketLayout::Docket> docket
        = _layout.layOut(_templateXML, order, formatOrderDate(_now()));
    // Only an order of thousands of products passes the limits with the built-in template.
    if (!docket)
        return QStringLiteral("the docket is too long");
    return writeFile(docketFileName(order.so_id), DocketLayout::toXml(*docket));
}

std::optional<DocketLayout::Docket> CorvellaPOSService::layOutForPaper(const OrderModel &order, int paper)
{
    VendorSettings *settings = VendorSettings::shared();
    loadReceiptTemplate(settings ? settings->posIntegrationReceiptTemplateFilename() : QString());
    return _layout.layOut(
        _templateXML, order, formatOrderDate(_now()), DocketLayout::Paper { paper, paper / 2 });
}

// Gives the reason on failure. The folder must already exist, as it is not created here.
std::optional<QString> CorvellaPOSService::writeFile(const QString &fileName, const QByteArray &content) const
{
    // No folder set, or one relative to wherever the process happens to run: no docket.
    const QString folderPath = QDir::fromNativeSeparators(_outputDir);
    if (folderPath.isEmpty())
        return QStringLiteral("no docket folder is set");
    if (!QDir::isAbsolutePath(folderPath))
        return QStringLiteral("the docket folder is not an absolute path");
    const QFileInfo folder(folderPath);
    if (!folder.exists())
        return QStringLiteral("the docket folder does not exist");
    if (!folder.isDir())
        return QStringLiteral("the docket folder is a file");

    // Written under another name and renamed into place on commit, so a short write (a full
    // disc) never leaves a partial docket to be printed.
    const QString target = QDir(folderPath).filePath(fileName);
    // Has to be asked before the commit, after which the target exists in either case.
    const bool isNew = !QFileInfo::exists(target);
    // Until the commit succeeds, an earlier docket of the same name stays as it was.
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        return unwritableReason(folderPath, file);
    // The printing integration may run under another account and must be able to read a new
    // docket, whatever the umask; a docket that is replaced keeps the mode it had.
    if (isNew
        && !file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther)) {
        file.cancelWriting();
        return unwritableReason(folderPath, file);
    }
    // Flushed by hand: QSaveFile does not notice a write that fails while it flushes its
    // buffer on commit (a full disc), and would put a truncated docket in place.
    if (file.write(content) != content.size() || !file.flush()) {
        // Makes sure the unfinished file is not put in place; QSaveFile discards it.
        file.cancelWriting();
        return unwritableReason(folderPath, file);
    }
    if (!file.commit())
        return unwritableReason(folderPath, file);
    return std::nullopt;
}
