#pragma once

#include "RegularFile.h"
#include "model/OrderModel.h"
#include "service/DocketTemplate.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

class DocketFailureNotice;

// The docket writer: when staff accept an order and the point-of-sale mode asks for it,
// lays the order out from the docket template into fixed-width text lines and drops the
// docket as "receipt_<so_id>.xml" into the folder that the printing integration watches.
// The docket is built whole in memory and reaches its final name whole or not at all; a
// docket that cannot be written is given up without disturbing the accept, with a warning
// in the log and a notice to staff.
class CorvellaPOSService
{
public:
    // The width when the template names none.
    static constexpr int DOCKET_WIDTH = 42;
    // The least number of blanks between a left and a right column.
    static constexpr int COLUMN_SPACING = 2;
    // No receipt printer is this wide; a wider template width or spacing is held to this,
    // so that a mistyped number cannot exhaust memory while the accept is being handled.
    static constexpr int MAX_DOCKET_WIDTH = 1000;
    static constexpr int MAX_PRODUCT_SPACING = 1000;
    // Each number of a template is held, their product is not: a docket that grows past
    // either of these is laid out from the built-in template instead, as for a broken one.
    // No till roll holds that much, and building it would hold up the accept.
    static constexpr qsizetype MAX_DOCKET_LINES = 10000;
    static constexpr qsizetype MAX_DOCKET_CHARACTERS = qsizetype(256) * 1024;
    // The built-in template, used when the template file is missing or not well-formed.
    static const QString defaultTemplate1;

    // One output item of a docket: a printed line (a blank line when its text is empty)
    // or a horizontal rule.
    struct DocketItem
    {
        enum Kind { Line, Hr };
        Kind kind = Line;
        QString text;
        bool operator==(const DocketItem &other) const = default;
    };
    using DocketItems = QList<DocketItem>;

    // `failureNotice`, when given, hears of every docket that could not be written.
    explicit CorvellaPOSService(DocketFailureNotice *failureNotice = nullptr);

    // Called after an accept has been handed to the service: with the point-of-sale mode 1
    // loads the template named in the settings and writes the order's docket. Gives the
    // name of the docket file written, or nothing when none was.
    std::optional<QString> onAcceptOrder(const OrderModel &order);
    std::optional<QString> onAcceptOrder(const OrderModelPtr &order);

    // Loads the template file, a name relative to the user's documents folder or an
    // absolute path, into `templateXML`; the built-in template, with a warning, when it is
    // no regular file of at most 1 MB or not well-formed. The file is read and parsed again
    // only when it has changed since (another path, modification time, size or inode).
    void loadReceiptTemplate(const QString &fileName);
    // Fills the data entries from the order, builds the docket and writes the file. Gives
    // why the docket was not written, or nothing when it was.
    std::optional<QString> writeReceiptFromTemplate(const OrderModel &order);
    // "receipt_<so_id>.xml"
    static QString docketFileName(const QString &soId);

    // The condition and layout of a `line`, `productline`, `optionline` or `discountline`.
    DocketItems processTemplateLine(const DocketTemplateElement &element) const;
    // The element's own text pieces, joined, with their placeholders filled.
    QString templateBlockToString(const DocketTemplateElement &element) const;
    // Fills every "{{name}}" placeholder of `text`; other text stays as it is.
    QString replaceValuesInString(const QString &text) const;
    // The value of one matched placeholder, "{{name}}", as text.
    QString getDataForTag(const QString &placeholder) const;
    // The column layout: `left` wrapped to the room that the right text leaves, `right` at
    // the right edge of the first line. Without a left text (not merely an empty one) the
    // right text stands alone at the right edge.
    DocketItems generateXMLLine(
        const std::optional<QString> &left, const std::optional<QString> &right, int width) const;

    const QString &outputDir() const { return _outputDir; }
    std::shared_ptr<const DocketTemplateElement> templateXML() const { return _templateXML; }
    const QVariantMap &templateData() const { return _templateData; }
    int docketWidth() const { return _docketWidth; }

    // Where `order_date` takes the time of writing from; the local clock unless replaced.
    void setCurrentDateTimeSource(std::function<QDateTime()> source);

    // "DD/MM/YY LL:NN:SS A": 14:07:09 on 5 March 2024 gives "05/03/24 02:07:09 PM".
    static QString formatOrderDate(const QDateTime &time);
    // Letters, digits, "-" and "_" only: such an id can name no other file or folder.
    static bool isSafeFileNameComponent(const QString &text);

private:
    void setOrderData(const OrderModel &order);
    // Three-valued: true, false, or neither (a missing entry, a text that is no number).
    std::optional<bool> looseTruth(const QString &entryName) const;
    bool isShown(const DocketTemplateElement &element) const;
    // Nothing when the docket grows past its limits.
    std::optional<DocketItems> buildItems(const DocketTemplateElement &root, const OrderModel &order);
    QByteArray serialise(const QString &cut, const DocketItems &items) const;
    std::optional<QString> writeFile(const QString &fileName, const QByteArray &content) const;
    void reportNotWritten(const QString &soId, const QString &reason) const;
    static std::shared_ptr<const DocketTemplateElement> builtInTemplate();

    // Which version of which file `templateXML` was read from; the identity is missing
    // when the file could not be looked at (which stays so until it can).
    struct TemplateSource
    {
        QString path;
        std::optional<RegularFile::Identity> identity;
        bool operator==(const TemplateSource &other) const = default;
    };

    DocketFailureNotice *_failureNotice = nullptr;
    std::optional<TemplateSource> _templateSource;
    QString _outputDir;
    std::shared_ptr<const DocketTemplateElement> _templateXML;
    QVariantMap _templateData;
    int _docketWidth = DOCKET_WIDTH;
    std::function<QDateTime()> _now;
};
