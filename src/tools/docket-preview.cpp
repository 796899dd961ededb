// corvella-docket-preview: writes the docket that the client would write for an order and
// shows it as the receipt printer would print it, so a template author sees the result
// without a printer or a tablet.

#include "DocketRenderer.h"
#include "PersistenceService.h"
#include "RegularFile.h"
#include "RuntimeInfo.h"
#include "service/CorvellaPOSService.h"
#include "service/DocketPreview.h"
#include "service/request/OrderRequestModel.h"
#include "settings/VendorSettings.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

// Exit codes (listed in the README).
enum Exit {
    OK = 0,
    FAILED = 1, // a file could not be read or written
    USAGE = 2, // a bad option or an order file that is no order
    TEMPLATE_BROKEN = 3, // the template does not parse: the docket shows the built-in one
};

// Returns the code it was given, so a caller can report and leave in one statement. The
// broken-template case in main ignores the result and goes on.
int fail(int code, const QString &message)
{
    std::fprintf(stderr, "corvella-docket-preview: %s\n", qPrintable(message));
    return code;
}

// Through the client's own reader, so a preview refuses what the client refuses (a device,
// a FIFO, a file past the limit) with the same reasons, instead of hanging on it.
std::optional<QByteArray> readFile(
    const QString &path, QString *why, qint64 maxBytes = RegularFile::MAX_SMALL_FILE_SIZE)
{
    return RegularFile::read(path, why, maxBytes);
}

// An orders answer as the service sends it, or one order on its own.
OrderModelPtr readOrder(const QByteArray &json, QString *error)
{
    // Text that is not JSON gives a null document. That is no object, so it skips the wrapping and
    // goes to fromJSON as it is.
    QJsonDocument doc = QJsonDocument::fromJson(json);
    // An object without an "order" key counts as one bare order: {"a":1} becomes
    // {"order":[{"a":1}]}, so both forms take the same way through fromJSON.
    if (doc.isObject() && !doc.object().contains(QStringLiteral("order")))
        doc = QJsonDocument(QJsonObject { { QStringLiteral("order"), QJsonArray { doc.object() } } });
    const auto orders = OrderModel::fromJSON(doc, error);
    // The parser's own reason is kept; the general one is filled in only when the parser left
    // none. The caller must pass a valid error string.
    if (!orders || orders->isEmpty()) {
        if (error->isEmpty())
            *error = QStringLiteral("it holds no order");
        return nullptr;
    }
    // An answer with several orders is previewed by its first one.
    return orders->first();
}

// The receipt in DejaVu Sans Mono, black on white, one character cell per column.
QImage renderReceipt(const QString &text)
{
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPixelSize(18);
    // The hint makes Qt look for another fixed-width font when this family is not installed; the
    // columns would not line up in a proportional one.
    font.setStyleHint(QFont::Monospace);
    const QFontMetrics metrics(font);
    const QStringList lines = text.split(u'\n');
    // The longest line sets the width. With 42 columns and a cell of 11 pixels the picture is 42 *
    // 11 + 2 * 16 = 494 pixels wide.
    qsizetype columns = 1;
    for (const QString &line : lines)
        columns = qMax(columns, line.size());
    const int margin = 16;
    QImage image(int(columns) * metrics.horizontalAdvance(u'M') + 2 * margin,
        int(lines.size()) * metrics.lineSpacing() + 2 * margin, QImage::Format_RGB32);
    // The pixels of a new QImage are uninitialised, so the background has to be filled before the
    // text is drawn.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // drawText takes the baseline of a line, not its top, hence the added ascent.
    for (qsizetype i = 0; i < lines.size(); ++i)
        painter.drawText(margin, margin + int(i) * metrics.lineSpacing() + metrics.ascent(), lines.at(i));
    return image;
}

} // namespace

int main(int argc, char *argv[])
{
    // A picture needs fonts, not a screen: without a display it draws offscreen.
    bool wantsPicture = false;
    for (int i = 1; i < argc; ++i)
        wantsPicture = wantsPicture || QByteArray(argv[i]).startsWith("--png");
    if (wantsPicture && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")
        && qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> app = wantsPicture ? std::make_unique<QGuiApplication>(argc, argv)
                                                         : std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("corvella-docket-preview"));
    QCoreApplication::setApplicationVersion(RuntimeInfo::appVersion());

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Writes the docket the Corvella vendor client would write for an order and prints it\n"
        "as receipt text. Without --template it uses the built-in template, without --order a\n"
        "sample order."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption templateFile("template", "The docket template file.", "file");
    const QCommandLineOption orderFile("order", "An order (or an orders answer) as JSON.", "file");
    const QCommandLineOption png("png", "Also draw the receipt as a PNG picture.", "file");
    const QCommandLineOption out("out", "Folder to write the docket file into (default: here).", "dir", ".");
    const QCommandLineOption date(
        "date", "The order date to print, as YYYY-MM-DDTHH:MM:SS (default: now).", "time");
    parser.addOptions({ templateFile, orderFile, png, out, date });
    if (!parser.parse(QCoreApplication::arguments()))
        return fail(USAGE, parser.errorText());
    if (parser.isSet(QStringLiteral("help"))) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        return OK;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        std::printf("corvella-docket-preview %s\n", qPrintable(RuntimeInfo::appVersion()));
        return OK;
    }
    if (!parser.positionalArguments().isEmpty())
        return fail(
            USAGE, QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().first()));

    QString orderJson = DocketPreview::sampleOrderJson();
    if (parser.isSet(orderFile)) {
        QString why;
        const auto bytes
            = readFile(parser.value(orderFile), &why, OrderRequestModel::ORDERS_ANSWER_LIMIT_BYTES);
        if (!bytes)
            return fail(FAILED, QStringLiteral("cannot read %1: %2").arg(parser.value(orderFile), why));
        orderJson = QString::fromUtf8(*bytes);
    }
    QString error;
    const OrderModelPtr order = readOrder(orderJson.toUtf8(), &error);
    if (!order)
        return fail(USAGE, QStringLiteral("the order file is no order: %1").arg(error));
    if (!CorvellaPOSService::isSafeFileNameComponent(order->so_id))
        return fail(USAGE, QStringLiteral("the order id '%1' cannot name a docket file").arg(order->so_id));

    QDateTime printedDate = QDateTime::currentDateTime();
    if (parser.isSet(date)) {
        printedDate = QDateTime::fromString(parser.value(date), Qt::ISODate);
        if (!printedDate.isValid())
            return fail(USAGE, QStringLiteral("--date wants YYYY-MM-DDTHH:MM:SS"));
    }

    int exitCode = OK;
    QString templatePath;
    if (parser.isSet(templateFile)) {
        templatePath = QFileInfo(parser.value(templateFile)).absoluteFilePath();
        QString why;
        const auto bytes = readFile(templatePath, &why);
        if (!bytes)
            return fail(FAILED, QStringLiteral("cannot read %1: %2").arg(parser.value(templateFile), why));
        if (const auto broken = DocketPreview::templateError(QString::fromUtf8(*bytes))) {
            fail(TEMPLATE_BROKEN,
                QStringLiteral("%1:%2:%3: %4 The client prints its built-in template instead, as below.")
                    .arg(parser.value(templateFile))
                    .arg(broken->line)
                    .arg(broken->column)
                    .arg(broken->message));
            exitCode = TEMPLATE_BROKEN;
        }
    }

    // The client's own road: the stored settings of point-of-sale mode 1 and an accept.
    const QString folder = QDir(parser.value(out)).absolutePath();
    if (!QDir().mkpath(folder))
        return fail(FAILED, QStringLiteral("cannot make the folder %1").arg(folder));
    // The settings live in a folder of this run's own, so the user's stored settings are
    // never read or changed by a preview.
    QTemporaryDir settingsFolder;
    if (!settingsFolder.isValid())
        return fail(FAILED, QStringLiteral("cannot make a folder for the preview's settings"));
    SettingsPersistenceService persistence(settingsFolder.path());
    PersistenceService::setInstance(&persistence);
    VendorSettings *settings = VendorSettings::loadOrCreate();
    settings->setPosIntegrationMode(VendorSettings::VENDOR_SETTINGS_POS_INTEGRATION_MODE_IMPOS);
    settings->setPosIntegrationOutputDir(QDir::toNativeSeparators(folder));
    settings->setPosIntegrationReceiptTemplateFilename(templatePath);
    CorvellaPOSService writer;
    writer.setCurrentDateTimeSource([printedDate] { return printedDate; });
    writer.onAcceptOrder(*order);
    PersistenceService::setInstance(nullptr);

    const QString docketPath = QDir(folder).filePath(QStringLiteral("receipt_%1.xml").arg(order->so_id));
    QString why;
    const auto docket = readFile(docketPath, &why);
    if (!docket)
        return fail(FAILED, QStringLiteral("the docket %1 could not be written: %2").arg(docketPath, why));
    const std::optional<QString> receipt = DocketRenderer::render(*docket, writer.docketWidth(), &error);
    if (!receipt)
        return fail(FAILED, QStringLiteral("the docket does not print: %1").arg(error));
    std::printf("%s\n", qPrintable(*receipt));
    std::fprintf(stderr, "docket: %s\n", qPrintable(docketPath));

    if (parser.isSet(png)) {
        if (!renderReceipt(*receipt).save(parser.value(png), "PNG"))
            return fail(FAILED, QStringLiteral("cannot write %1").arg(parser.value(png)));
    }
    return exitCode;
}
