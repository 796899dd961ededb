#pragma once

#include "DiscountModel.h"
#include "EventDispatcher.h"
#include "ProductModel.h"
#include "enum/OrderStatusEnum.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

class OrderModel;
class OrdersAnswerModel;
// Records are shared: the queue's presenter and the docket writer may hold the same order,
// and neither outlives the other's use of it.
using OrderModelPtr = std::shared_ptr<OrderModel>;

// The client's copy of one order from an orders poll: plain data, except that `status` and
// `age_human` are observable (a "propertyChange" event and the Qt NOTIFY signal, only when
// the text differs). A null QString is an absent member; every reader treats it like "".
class OrderModel : public EventDispatcher
{
    Q_OBJECT
    Q_PROPERTY(QString status READ status WRITE setStatus NOTIFY statusChanged)
    Q_PROPERTY(QString age_human READ age_human WRITE setAge_human NOTIFY age_humanChanged)
public:
    explicit OrderModel(QObject *parent = nullptr)
        : EventDispatcher(parent)
    {
    }

    // Parses the complete text of an orders payload into records, in payload order.
    // Rejected whole, with std::nullopt and a reason in `error`, when the text is not JSON or
    // its order list is malformed: the root is not an object, "order" is neither an array nor
    // null, or one of its elements is not an object. A caller then keeps what it had rather
    // than acting on a fragment of a payload. Inside an order a member of the wrong kind counts as
    // missing: "items" or "discounts" that is not an array, a line or discount that is not an
    // object (skipped), a text member that is an object or an array.
    static std::optional<QList<OrderModelPtr>> fromJSON(const QString &json, QString *error = nullptr);
    // The same for a payload already parsed by Qt's reader.
    static std::optional<QList<OrderModelPtr>> fromJSON(const QJsonDocument &doc, QString *error = nullptr);

    QString so_id = QStringLiteral("");
    QString customer_name = QStringLiteral("");
    QString note = QStringLiteral("");
    QList<ProductModel> products;
    QString subtotalString;
    QString discountTotalString;
    QString orderTotalString;
    QString totalIncGstString;
    QList<DiscountModel> discounts;
    // Invalid when absent or unreadable.
    QDateTime date_submitted;
    // The display refresh reads and writes the age, the receipt time, the kind of status and
    // the age text of every order at every tick: side by side, they lie in two cache lines at
    // most instead of four.
    // Whole seconds; 32 bits are plenty for an order's age.
    int age = 0;
    // Beside `age`, in the padding its 32 bits leave: records stay all day, by the thousand.
    bool is_ready = false;
    // The preparation minutes the service reports for an accepted order ("eta", a member the
    // service need not send), from 0 to MAX_ETA; NO_ETA when absent, not a number or out of
    // that range. In the same padding.
    qint16 eta = NO_ETA;
    static constexpr qint16 NO_ETA = -1;
    // A day: more is no preparation time but a typing slip.
    static constexpr qint16 MAX_ETA = 1440;
    // Monotonic milliseconds at which the order counts as received, set by the queue. 64 bits:
    // 32 would wrap after 24.8 days of uptime and turn every age negative.
    qint64 recv_timestamp_millis = 0;

    const QString &status() const { return _status; }
    void setStatus(const QString &value);
    // What the status means (whether it contains "PENDING": the order is new), kept with the
    // status, since every display tick asks it of every order.
    OrderStatusEnum::Kind statusKind() const { return _statusKind; }
    bool isPending() const { return OrderStatusEnum::isPending(_statusKind); }
    const QString &age_human() const { return _age_human; }
    void setAge_human(const QString &value);
    // The same for the display refresh, which writes every order's age text every few
    // seconds: the new text goes into the record's own copy where it can (the same length, no
    // event that needs the old text), so a refresh allocates nothing. True when the text
    // changed.
    bool writeAge_human(QStringView value);
    // Hints for the display refresh of many orders (see OrderPresenter): the record's lines
    // that the refresh reads, then, once those are fetched, its private part and its age text.
    void prefetchOwnLines() const
    {
        __builtin_prefetch(this);
        // From the age to the end of the age text: two lines at most.
        __builtin_prefetch(&age);
        __builtin_prefetch(reinterpret_cast<const char *>(&_age_human + 1) - 1);
    }
    void prefetchLinesItPointsTo() const
    {
        __builtin_prefetch(d_ptr.data());
        __builtin_prefetch(_age_human.constData());
    }

signals:
    void statusChanged();
    void age_humanChanged();

private:
    static std::optional<QList<OrderModelPtr>> fromAnswer(OrdersAnswerModel answer, QString *error);

    OrderStatusEnum::Kind _statusKind = OrderStatusEnum::Kind::Other;
    QString _age_human = QStringLiteral("");
    QString _status = QStringLiteral("");
};
