/*
 * Updates the observable texts of an order record and turns an orders payload into records. The
 * setters go through setObservable, which writeAge_human bypasses when it can; both fromJSON
 * overloads differ only in the reader and meet in fromAnswer.
 */
#include "OrderModel.h"
#include "ObservableProperty.h"
#include "OrdersAnswerModel.h"

void OrderModel::setStatus(const QString &value)
{
    // The kind is refreshed before the signal, so a slot asking isPending() gets the answer for
    // the current text.
    setObservable(this, "status", _status, value, [this] {
        _statusKind = OrderStatusEnum::kindOf(_status);
        emit statusChanged();
    });
}

void OrderModel::setAge_human(const QString &value)
{
    setObservable(this, "age_human", _age_human, value, [this] { emit age_humanChanged(); });
}

bool OrderModel::writeAge_human(QStringView value)
{
    // Writing in place sends no property event, so a listener forces the general path, as does a
    // new length.
    if (_age_human.size() != value.size() || isListenedTo(PropertyChangeEvent::PROPERTY_CHANGE))
        return setObservable(
            this, "age_human", _age_human, value.toString(), [this] { emit age_humanChanged(); });
    // From "12 min" to "13 min" the scan stops at 1 and writing starts there; equal texts return
    // before data() can detach.
    const qsizetype size = value.size();
    qsizetype i = 0;
    while (i < size && _age_human.at(i) == value.at(i))
        ++i;
    if (i == size)
        return false;
    // Qt copies the text first when a view still holds it.
    QChar *text = _age_human.data();
    for (; i < size; ++i)
        text[i] = value.at(i);
    emit age_humanChanged();
    return true;
}

std::optional<QList<OrderModelPtr>> OrderModel::fromJSON(const QString &json, QString *error)
{
    return fromAnswer(OrdersAnswerModel::read(json.toUtf8()), error);
}

std::optional<QList<OrderModelPtr>> OrderModel::fromJSON(const QJsonDocument &doc, QString *error)
{
    return fromAnswer(OrdersAnswerModel::readWithQt(doc), error);
}

std::optional<QList<OrderModelPtr>> OrderModel::fromAnswer(OrdersAnswerModel answer, QString *error)
{
    // Written on success too, replacing whatever the caller's string held.
    if (error)
        *error = answer.error;
    if (!answer.isRead())
        return std::nullopt;
    return std::move(answer.orders);
}
