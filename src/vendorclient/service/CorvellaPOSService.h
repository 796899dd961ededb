#pragma once

#include "RegularFile.h"
#include "model/OrderModel.h"
#include "service/DocketLayout.h"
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
// has the order laid out from the docket template (DocketLayout) and drops the docket as
// "receipt_<so_id>.xml" into the folder that the printing integration watches.
// The docket is built whole in memory and reaches its final name whole or not at all; a
// docket that cannot be written is given up without disturbing the accept, with a warning
// in the log and a notice to staff.
class CorvellaPOSService
{
public:
    using DocketItem = DocketLayout::DocketItem;
    using DocketItems = DocketLayout::DocketItems;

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

    // The template of the settings laid out for `order` on paper of `paper` characters,
    // the order number in double width; nothing when it is too long to print.
    std::optional<DocketLayout::Docket> layOutForPaper(const OrderModel &order, int paper);

    // The layout's steps, under the names template authors know from the docket writer.
    DocketItems processTemplateLine(const DocketTemplateElement &element) const
    {
        return _layout.processTemplateLine(element);
    }
    QString templateBlockToString(const DocketTemplateElement &element) const
    {
        return _layout.templateBlockToString(element);
    }
    QString replaceValuesInString(const QString &text) const { return _layout.replaceValuesInString(text); }
    QString getDataForTag(const QString &placeholder) const { return _layout.getDataForTag(placeholder); }
    DocketItems generateXMLLine(
        const std::optional<QString> &left, const std::optional<QString> &right, int width) const
    {
        return DocketLayout::generateXMLLine(left, right, width);
    }

    const QString &outputDir() const { return _outputDir; }
    std::shared_ptr<const DocketTemplateElement> templateXML() const { return _templateXML; }
    const QVariantMap &templateData() const { return _layout.templateData(); }
    int docketWidth() const { return _layout.docketWidth(); }

    // Where `order_date` takes the time of writing from; the local clock unless replaced.
    void setCurrentDateTimeSource(std::function<QDateTime()> source);

    // "DD/MM/YY LL:NN:SS A": 14:07:09 on 5 March 2024 gives "05/03/24 02:07:09 PM".
    static QString formatOrderDate(const QDateTime &time);
    // Letters, digits, "-" and "_" only: such an id can name no other file or folder.
    static bool isSafeFileNameComponent(const QString &text);

private:
    std::optional<QString> writeFile(const QString &fileName, const QByteArray &content) const;
    void reportNotWritten(const QString &soId, const QString &reason) const;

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
    DocketLayout _layout;
    std::function<QDateTime()> _now;
};
