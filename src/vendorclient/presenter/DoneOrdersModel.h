#pragma once

#include "service/DoneOrderStore.h"

#include <QAbstractListModel>

// The day's finished orders as the Done today list shows them, the last finished first, narrowed
// by what staff type into the search field: a part of the order number or of the customer's
// name. A newly finished order is an inserted row (one that finishes again moves to the top);
// only a change of the search or of the day rebuilds the list.
class DoneOrdersModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
public:
    enum Roles {
        OrderIdRole = Qt::UserRole + 1,
        NumberRole,
        CustomerRole,
        ItemsRole,
        FinalStatusRole,
        StatusTextRole,
        ReceivedTextRole,
        AnsweredTextRole,
        ReadyTextRole,
        // "In 12:01 · Answered 12:01 · Ready 12:15", the times seen.
        TimesTextRole,
        LateRole,
    };
    Q_ENUM(Roles)

    explicit DoneOrdersModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Every order of the day, shown or not, in the order they finished (the last one last).
    const QList<DoneOrder> &all() const { return _all; }
    void setOrders(const QList<DoneOrder> &orders);
    // Puts `order` at the top, in place of an earlier row of the same order.
    void put(const DoneOrder &order);
    QString filter() const { return _filter; }
    void setFilter(const QString &filter);

    // "Ready", "Rejected", "Expired", "Cash confirmed" in the language in use.
    static QString statusText(const QString &finalStatus);
    // Local "HH:mm"; empty for a time not seen.
    static QString timeText(const QDateTime &time);

signals:
    void countChanged();

protected:
    // The status words follow the language staff switch to.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool matches(const DoneOrder &order) const;
    const DoneOrder &shownAt(int row) const;
    void select();

    // Appended as they finish: the day's pile is most of what a long day keeps in memory, so it
    // is held once, and a search keeps only the places of what it shows.
    QList<DoneOrder> _all;
    // While searching: the places in _all of the rows shown, the last finished first.
    QList<qsizetype> _shown;
    QString _filter;
};
