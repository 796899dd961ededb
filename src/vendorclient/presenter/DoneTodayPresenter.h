#pragma once

#include "DoneOrdersModel.h"

#include <QDate>
#include <QObject>

class DoneOrderStore;

// Done today: the orders this tablet saw finish today, with the search over them and the day's
// counts for staff and the owner. Fed by the queue as orders leave it, and by the store at
// sign-in, so that a restart keeps the day.
class DoneTodayPresenter : public QObject
{
    Q_OBJECT
    Q_PROPERTY(DoneOrdersModel *orders READ orders CONSTANT)
    Q_PROPERTY(QString filter READ filter WRITE setFilter NOTIFY filterChanged)
    Q_PROPERTY(int count READ count NOTIFY countsChanged)
    Q_PROPERTY(int acceptedCount READ acceptedCount NOTIFY countsChanged)
    Q_PROPERTY(int rejectedCount READ rejectedCount NOTIFY countsChanged)
    Q_PROPERTY(int expiredCount READ expiredCount NOTIFY countsChanged)
    Q_PROPERTY(int cashConfirmedCount READ cashConfirmedCount NOTIFY countsChanged)
    Q_PROPERTY(int lateCount READ lateCount NOTIFY countsChanged)
    // -1 while no order was answered in sight.
    Q_PROPERTY(int medianAnswerSeconds READ medianAnswerSeconds NOTIFY countsChanged)
    Q_PROPERTY(QString medianAnswerText READ medianAnswerText NOTIFY countsChanged)
    // Of the orders that waited for an answer (accepted, rejected, expired), the share answered
    // within ANSWER_TARGET_SECONDS, in percent; -1 while there is none.
    Q_PROPERTY(int answeredInTimePercent READ answeredInTimePercent NOTIFY countsChanged)
    Q_PROPERTY(QString answeredInTimeText READ answeredInTimeText NOTIFY countsChanged)
public:
    static constexpr int ANSWER_TARGET_SECONDS = 30;

    // `store` (not owned) may be null: the day is then kept in memory only.
    explicit DoneTodayPresenter(DoneOrderStore *store, QObject *parent = nullptr);

    DoneOrdersModel *orders() const { return _orders; }
    QString filter() const { return _orders->filter(); }
    void setFilter(const QString &filter);

    // Shows the day of the account at that service, as the store keeps it.
    void showAccount(const QString &userName, const QString &serviceAddress,
        const QDateTime &now = QDateTime::currentDateTime());
    // Keeps and shows an order that has just finished.
    void add(const DoneOrder &order, const QDateTime &now = QDateTime::currentDateTime());

    int count() const { return int(_orders->all().size()); }
    int acceptedCount() const { return _accepted; }
    int rejectedCount() const { return _rejected; }
    int expiredCount() const { return _expired; }
    int cashConfirmedCount() const { return _cashConfirmed; }
    int lateCount() const { return _late; }
    int medianAnswerSeconds() const { return _medianAnswerSeconds; }
    QString medianAnswerText() const;
    int answeredInTimePercent() const { return _answeredInTimePercent; }
    QString answeredInTimeText() const;

signals:
    void filterChanged();
    void countsChanged();

protected:
    // The figures' units follow the language staff switch to.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A new day starts empty.
    void followDay(const QDateTime &now);
    void recount();

    DoneOrderStore *_store;
    DoneOrdersModel *_orders;
    QString _userName;
    QString _serviceAddress;
    QDate _day;
    int _accepted = 0;
    int _rejected = 0;
    int _expired = 0;
    int _cashConfirmed = 0;
    int _late = 0;
    int _medianAnswerSeconds = -1;
    int _answeredInTimePercent = -1;
};
