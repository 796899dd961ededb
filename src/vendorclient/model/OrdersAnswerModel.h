#pragma once

#include "KeptOrders.h"
#include "OrderModel.h"
#include "TextPool.h"
#include "VendorModel.h"

#include <QByteArray>
#include <QList>
#include <QString>

// An orders answer read once: its records, in payload order, and the vendor's state from
// its root. Read from the answer's UTF-8 bytes by simdjson; whatever simdjson refuses
// (a byte-order mark, unescaped control characters, a lone surrogate escape, invalid UTF-8,
// integers beyond 64 bits) goes to Qt's reader as the text was always read, so the client
// accepts and refuses exactly what it always did, and a refused answer gives no records.
class OrdersAnswerModel
{
public:
    enum class Outcome {
        Read,
        // Not JSON, or JSON that is not an object: not the service's answer at all.
        NotAnObject,
        // An object whose order list is malformed (see OrderModel::fromJSON).
        NotAnOrdersList,
    };

    static OrdersAnswerModel read(const QByteArray &utf8);
    // The same, with the texts that repeat from order to order taken from `texts`, which a
    // poller keeps from answer to answer so the whole queue holds one copy of each.
    static OrdersAnswerModel read(const QByteArray &utf8, TextPool &texts);
    // The same, read against the records a queue keeps: an order `kept` holds whose lines and
    // status the answer repeats is given as the kept record itself. The merge takes nothing
    // else of a known order, so it ends as with a record read anew.
    static OrdersAnswerModel read(const QByteArray &utf8, TextPool &texts, const KeptOrders *kept);
    // The same answer by Qt's reader alone: the reference that `read` must agree with.
    static OrdersAnswerModel readWithQt(const QByteArray &utf8);
    static OrdersAnswerModel readWithQt(const QJsonDocument &doc);

    bool isRead() const { return outcome == Outcome::Read; }

    Outcome outcome = Outcome::NotAnObject;
    // Why the answer was refused; empty when it was read.
    QString error;
    QList<OrderModelPtr> orders;
    VendorModel vendor;

private:
    static OrdersAnswerModel readWithQt(const QByteArray &utf8, TextPool &texts);
    static OrdersAnswerModel readWithQt(const QJsonDocument &doc, TextPool &texts);
};
