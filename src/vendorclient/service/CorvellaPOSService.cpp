#include "CorvellaPOSService.h"

#include "Logging.h"
#include "model/LeadingNumber.h"
#include "presenter/DocketFailureNotice.h"
#include "settings/VendorSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QXmlStreamWriter>

#include <sys/statvfs.h>
#include <unistd.h>

const QString CorvellaPOSService::defaultTemplate1 = QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<docket version="1" cutmode="full" width="32">
  <line>CORVELLA ORDER</line>
  <line>Order No.: {{order_number}}</line>
  <line>Customer.: {{customer_name}}</line>
  <hr/>
  <line>Date.: {{order_date}}</line>
  <hr/>
  <line showif="has_products">Products x{{product_count}}</line>
  <products>
    <productline>
      <leftcol>{{product_name}} - {{product_options}}</leftcol>
      <rightcol>${{product_cost}}</rightcol>
    </productline>
  </products>
  <hr showif="has_products"/>
  <line>Order Summary:</line>
  <line><leftcol>Subtotal</leftcol><rightcol>${{order_sub_total}}</rightcol></line>
  <line><leftcol>Total Discount</leftcol><rightcol>${{order_discount_total}}</rightcol></line>
  <line><leftcol>Order Total</leftcol><rightcol>${{order_total}}</rightcol></line>
  <line><leftcol>Total inc GST</leftcol><rightcol>${{order_total_inc_gst}}</rightcol></line>
  <line>Note: {{order_note}}</line>
  <hr/>
  <line showif="has_discounts">Discounts</line>
  <discounts>
    <discountline>
      <leftcol>{{discount_message}}</leftcol>
      <rightcol>${{discount_amount}}</rightcol>
    </discountline>
  </discounts>
  <hr showif="has_discounts"/>
</docket>
)");

namespace {

// An absent text (a null QString) is an entry without a value.
QVariant textEntry(const QString &text)
{
    return text.isNull() ? QVariant() : QVariant(text);
}

// The text as the printer gets it, one code point per printed character. Control
// characters (a line break in a note, a tab) would break the fixed-width layout, and some
// cannot be stored in XML at all: each becomes a blank. Non-characters are dropped.
QList<char32_t> printable(const QString &text)
{
    QList<char32_t> out;
    out.reserve(text.size());
    for (char32_t c : text.toUcs4()) {
        if (c == 0xFFFE || c == 0xFFFF)
            continue;
        out.append(c < 0x20 || (c >= 0x7F && c <= 0x9F) ? U' ' : c);
    }
    return out;
}

QString fromCodePoints(const QList<char32_t> &codePoints, qsizetype from = 0, qsizetype count = -1)
{
    if (count < 0 || from + count > codePoints.size())
        count = codePoints.size() - from;
    return QString::fromUcs4(codePoints.constData() + from, count);
}

QString trimmedEnd(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

CorvellaPOSService::DocketItem printedLine(const QString &text)
{
    return { CorvellaPOSService::DocketItem::Line, text };
}

// Why a docket could not be placed in `folder`, in words staff can act on.
QString unwritableReason(const QString &folder, const QFileDevice &file)
{
    const QByteArray path = QFile::encodeName(folder);
    struct statvfs disc
    {
    };
    const bool known = ::statvfs(path.constData(), &disc) == 0;
    if ((known && (disc.f_flag & ST_RDONLY)) || ::access(path.constData(), W_OK) != 0)
        return QStringLiteral("the docket folder is read-only");
    if (known && disc.f_bavail == 0)
        return QStringLiteral("the disc is full");
    return QStringLiteral("the docket could not be written (%1)").arg(file.errorString());
}

} // namespace

CorvellaPOSService::CorvellaPOSService(DocketFailureNotice *failureNotice)
    : _failureNotice(failureNotice)
    , _now([] { return QDateTime::currentDateTime(); })
{
}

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

std::optional<QString> CorvellaPOSService::onAcceptOrder(const OrderModel &order)
{
    // Nothing may reach the accept that called us: the docket is given up instead.
    std::optional<QString> notWritten;
    try {
        VendorSettings *settings = VendorSettings::shared();
        if (!settings)
            return std::nullopt;
        _outputDir = settings->posIntegrationOutputDir();
        if (settings->posIntegrationMode() != VendorSettings::VENDOR_SETTINGS_POS_INTEGRATION_MODE_IMPOS)
            return std::nullopt;
        loadReceiptTemplate(settings->posIntegrationReceiptTemplateFilename());
        notWritten = writeReceiptFromTemplate(order);
    } catch (const std::exception &e) {
        notWritten
            = QStringLiteral("the docket could not be built (%1)").arg(QString::fromLocal8Bit(e.what()));
    }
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

std::shared_ptr<const DocketTemplateElement> CorvellaPOSService::builtInTemplate()
{
    static const std::shared_ptr<const DocketTemplateElement> parsed
        = DocketTemplate::parse(defaultTemplate1);
    return parsed;
}

void CorvellaPOSService::loadReceiptTemplate(const QString &fileName)
{
    if (fileName.isEmpty()) {
        _templateSource.reset();
        _templateXML = builtInTemplate();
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
        _templateXML = builtInTemplate();
    }
}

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

QString CorvellaPOSService::formatOrderDate(const QDateTime &time)
{
    const QDate d = time.date();
    const QTime t = time.time();
    const int hour12 = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
    const auto two = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    return QStringLiteral("%1/%2/%3 %4:%5:%6 %7")
        .arg(two(d.day()), two(d.month()), two(d.year() % 100), two(hour12), two(t.minute()), two(t.second()),
            t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

void CorvellaPOSService::setOrderData(const OrderModel &order)
{
    _templateData.insert(QStringLiteral("customer_name"), textEntry(order.customer_name));
    _templateData.insert(QStringLiteral("order_number"), textEntry(order.so_id.right(3)));
    _templateData.insert(QStringLiteral("order_note"), textEntry(order.note));
    _templateData.insert(QStringLiteral("order_date"), formatOrderDate(_now()));
    _templateData.insert(QStringLiteral("product_count"), int(order.products.size()));
    _templateData.insert(QStringLiteral("has_products"), !order.products.isEmpty());
    _templateData.insert(QStringLiteral("order_sub_total"), textEntry(order.subtotalString));
    _templateData.insert(QStringLiteral("order_discount_total"), textEntry(order.discountTotalString));
    _templateData.insert(QStringLiteral("order_total"), textEntry(order.orderTotalString));
    _templateData.insert(QStringLiteral("order_total_inc_gst"), textEntry(order.totalIncGstString));
    _templateData.insert(QStringLiteral("has_discounts"), !order.discounts.isEmpty());
}

QString CorvellaPOSService::docketFileName(const QString &soId)
{
    return QStringLiteral("receipt_") + soId + QStringLiteral(".xml");
}

std::optional<QString> CorvellaPOSService::writeReceiptFromTemplate(const OrderModel &order)
{
    if (!isSafeFileNameComponent(order.so_id))
        return QStringLiteral("the order id is not a safe file name");
    if (!_templateXML)
        _templateXML = builtInTemplate();

    setOrderData(order);
    std::shared_ptr<const DocketTemplateElement> root = _templateXML;
    std::optional<DocketItems> items = buildItems(*root, order);
    if (!items && root != builtInTemplate()) {
        qCWarning(lcDocket).nospace()
            << "Docket for order " << order.so_id << " passes " << MAX_DOCKET_LINES << " lines or "
            << MAX_DOCKET_CHARACTERS << " characters; using the built-in template";
        root = builtInTemplate();
        _templateData.clear();
        setOrderData(order);
        items = buildItems(*root, order);
    }
    // Only an order of thousands of products passes them with the built-in template.
    if (!items)
        return QStringLiteral("the docket is too long");
    const QString cut = root->attribute(QStringLiteral("cutmode")).value_or(QStringLiteral("full"));
    const QByteArray content = serialise(cut, *items);
    return writeFile(docketFileName(order.so_id), content);
}

std::optional<CorvellaPOSService::DocketItems> CorvellaPOSService::buildItems(
    const DocketTemplateElement &root, const OrderModel &order)
{
    _docketWidth = qMin(LeadingNumber::clampedInt(root.attribute(QStringLiteral("width")).value_or(QString()))
                            .value_or(DOCKET_WIDTH),
        MAX_DOCKET_WIDTH);
    DocketItems items;
    qsizetype characters = 0;
    // Checked at every addition, so the work stops as soon as the docket is too long.
    const auto add = [&](const DocketItems &more) {
        for (const DocketItem &item : more)
            characters += item.text.size() + 1;
        items += more;
        return items.size() <= MAX_DOCKET_LINES && characters <= MAX_DOCKET_CHARACTERS;
    };
    for (const auto &child : root.children) {
        const DocketTemplateElement &element = *child;
        if (element.name == QLatin1String("line")) {
            if (!add(processTemplateLine(element)))
                return std::nullopt;
        } else if (element.name == QLatin1String("hr")) {
            if (isShown(element) && !add({ { DocketItem::Hr, QString() } }))
                return std::nullopt;
        } else if (element.name == QLatin1String("products")) {
            const DocketTemplateElement *productLine = element.firstChild(QStringLiteral("productline"));
            if (!productLine)
                continue;
            const int spacing
                = qMin(LeadingNumber::clampedInt(
                           productLine->attribute(QStringLiteral("spacing")).value_or(QString()))
                           .value_or(0),
                    MAX_PRODUCT_SPACING);
            const DocketTemplateElement *optionLine = element.firstChild(QStringLiteral("optionline"));
            for (const ProductModel &product : order.products) {
                _templateData.insert(QStringLiteral("product_name"), textEntry(product.productName));
                _templateData.insert(
                    QStringLiteral("product_options"), textEntry(product.productOptionsString));
                _templateData.insert(QStringLiteral("product_cost"), textEntry(product.productCostString));
                const DocketItems productItems = processTemplateLine(*productLine);
                if (!add(productItems))
                    return std::nullopt;
                if (!productItems.isEmpty() && optionLine && !product.productOptionsString.isEmpty()) {
                    for (const QString &option : product.productOptionsString.split(u',')) {
                        _templateData.insert(QStringLiteral("option"), option.trimmed());
                        if (!add(processTemplateLine(*optionLine)))
                            return std::nullopt;
                    }
                }
                for (int i = 0; i < spacing + 1; ++i) {
                    if (!add({ printedLine(QString()) }))
                        return std::nullopt;
                }
            }
        } else if (element.name == QLatin1String("discounts")) {
            const DocketTemplateElement *discountLine = element.firstChild(QStringLiteral("discountline"));
            if (!discountLine)
                continue;
            for (const DiscountModel &discount : order.discounts) {
                _templateData.insert(QStringLiteral("discount_message"), textEntry(discount.discountMessage));
                _templateData.insert(QStringLiteral("discount_amount"), textEntry(discount.discountAmount));
                if (!add(processTemplateLine(*discountLine)))
                    return std::nullopt;
            }
        }
    }
    return items;
}

std::optional<bool> CorvellaPOSService::looseTruth(const QString &entryName) const
{
    const QVariant entry = _templateData.value(entryName);
    if (!entry.isValid() || entry.isNull())
        return std::nullopt;
    double number = 0;
    if (entry.typeId() == QMetaType::Bool) {
        return entry.toBool();
    } else if (entry.typeId() == QMetaType::QString) {
        // A text counts as the number it reads as; empty or blank text reads as 0.
        const QString text = entry.toString().trimmed();
        bool ok = true;
        number = text.isEmpty() ? 0 : text.toDouble(&ok);
        if (!ok)
            return std::nullopt;
    } else {
        number = entry.toDouble();
    }
    if (number == 1)
        return true;
    if (number == 0)
        return false;
    return std::nullopt;
}

bool CorvellaPOSService::isShown(const DocketTemplateElement &element) const
{
    const QString hideIf = element.attribute(QStringLiteral("hideif")).value_or(QString());
    if (!hideIf.isEmpty())
        return looseTruth(hideIf) == false;
    const QString showIf = element.attribute(QStringLiteral("showif")).value_or(QString());
    if (!showIf.isEmpty())
        return looseTruth(showIf) == true;
    return true;
}

CorvellaPOSService::DocketItems CorvellaPOSService::processTemplateLine(
    const DocketTemplateElement &element) const
{
    if (!isShown(element))
        return {};
    const DocketTemplateElement *left = element.firstChild(QStringLiteral("leftcol"));
    const DocketTemplateElement *right = element.firstChild(QStringLiteral("rightcol"));
    if (left && right)
        return generateXMLLine(templateBlockToString(*left), templateBlockToString(*right), _docketWidth);
    if (left)
        return generateXMLLine(templateBlockToString(*left), std::nullopt, _docketWidth);
    if (right)
        return generateXMLLine(std::nullopt, templateBlockToString(*right), _docketWidth);
    return generateXMLLine(templateBlockToString(element), std::nullopt, _docketWidth);
}

QString CorvellaPOSService::templateBlockToString(const DocketTemplateElement &element) const
{
    return replaceValuesInString(element.textPieces.join(QString()));
}

QString CorvellaPOSService::replaceValuesInString(const QString &text) const
{
    static const QRegularExpression placeholder(QStringLiteral("\\{\\{[A-Za-z0-9_]+\\}\\}"));
    QString out;
    qsizetype from = 0;
    for (auto it = placeholder.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        out += QStringView(text).mid(from, match.capturedStart() - from);
        out += getDataForTag(match.captured());
        from = match.capturedEnd();
    }
    out += QStringView(text).mid(from);
    return out;
}

QString CorvellaPOSService::getDataForTag(const QString &placeholder) const
{
    const QString name = placeholder.mid(2, placeholder.size() - 4).toLower();
    const QVariant value = _templateData.value(name);
    if (!value.isValid() || value.isNull())
        return QString();
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return value.toString();
}

CorvellaPOSService::DocketItems CorvellaPOSService::generateXMLLine(
    const std::optional<QString> &left, const std::optional<QString> &right, int width) const
{
    const QList<char32_t> leftText = printable(left.value_or(QString()));
    const QList<char32_t> rightText = printable(right.value_or(QString()));
    const qsizetype rightLength = rightText.size();

    if (!left) {
        // A right column alone stands at the right edge, with the blanks before it.
        if (rightLength == 0 || rightLength > width)
            return {};
        const QString line = trimmedEnd(QString(width - rightLength, u' ') + fromCodePoints(rightText));
        if (line.trimmed().isEmpty())
            return {};
        return { printedLine(line) };
    }

    const bool hasRight = rightLength > 0;
    const qsizetype room = hasRight ? width - (rightLength + COLUMN_SPACING) : width;
    if (leftText.isEmpty() || room <= 0)
        return {};
    const qsizetype pieces = (leftText.size() + room - 1) / room;
    DocketItems lines;
    for (qsizetype i = 0; i < pieces; ++i) {
        const qsizetype start = i * room;
        const qsizetype length = qMin(room, leftText.size() - start);
        QString text = fromCodePoints(leftText, start, length);
        if (i == 0 && hasRight)
            text += QString(width - (length + rightLength), u' ') + fromCodePoints(rightText);
        // A piece of blanks alone prints nothing: blank lines come only from the product rows.
        const QString trimmed = text.trimmed();
        if (!trimmed.isEmpty())
            lines.append(printedLine(trimmed));
    }
    return lines;
}

QByteArray CorvellaPOSService::serialise(const QString &cut, const DocketItems &items) const
{
    QByteArray out;
    QXmlStreamWriter writer(&out);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(2);
    writer.writeStartDocument();
    writer.writeStartElement(QStringLiteral("docket"));
    writer.writeAttribute(QStringLiteral("cut"), cut);
    for (const DocketItem &item : items) {
        if (item.kind == DocketItem::Hr)
            writer.writeEmptyElement(QStringLiteral("hr"));
        else if (item.text.isEmpty())
            writer.writeEmptyElement(QStringLiteral("line"));
        else
            writer.writeTextElement(QStringLiteral("line"), item.text);
    }
    // Closing the root by hand: writeEndDocument would add a line feed after the end tag.
    writer.writeEndElement();
    return out;
}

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
    const bool isNew = !QFileInfo::exists(target);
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
        file.cancelWriting();
        return unwritableReason(folderPath, file);
    }
    if (!file.commit())
        return unwritableReason(folderPath, file);
    return std::nullopt;
}
