/*
 * Keeps the figures of one account's day in step with its list of finished orders. showAccount()
 * loads the day from the store, add() saves and shows one more order, and both end in recount(),
 * which works the figures out anew from the whole list, whatever the search hides. add() saves
 * under the account that showAccount() set, so showAccount() has to come first.
 */
#include "DoneTodayPresenter.h"

#include "enum/OrderStatusEnum.h"
#include "service/DoneOrderStore.h"

#include <QCoreApplication>
#include <QEvent>
#include <algorithm>

DoneTodayPresenter::DoneTodayPresenter(DoneOrderStore *store, QObject *parent)
    : QObject(parent)
    , _store(store)
    , _orders(new DoneOrdersModel(this))
{
    if (QCoreApplication *app = QCoreApplication::instance())
        app->installEventFilter(this);
}

bool DoneTodayPresenter::eventFilter(QObject *watched, QEvent *event)
{
    // The figures stay the same; the signal makes bindings read the two translated texts again.
    if (event->type() == QEvent::LanguageChange && watched == QCoreApplication::instance())
        emit countsChanged();
    return QObject::eventFilter(watched, event);
}

void DoneTodayPresenter::setFilter(const QString &filter)
{
    if (filter == _orders->filter())
        return;
    _orders->setFilter(filter);
    emit filterChanged();
}

void DoneTodayPresenter::showAccount(
    const QString &userName, const QString &serviceAddress, const QDateTime &now)
{
    _userName = userName;
    _serviceAddress = serviceAddress;
    _day = now.toLocalTime().date();
    // The day begins at local midnight but the store is asked in UTC: two hours ahead of UTC, it
    // starts at 22:00 the evening before.
    const QDateTime dayStart = _day.startOfDay().toUTC();
    _orders->setOrders(
        _store ? _store->finishedSince(userName, serviceAddress, dayStart) : QList<DoneOrder>());
    recount();
}

void DoneTodayPresenter::followDay(const QDateTime &now)
{
    if (now.toLocalTime().date() != _day)
        showAccount(_userName, _serviceAddress, now);
}

void DoneTodayPresenter::add(const DoneOrder &order, const QDateTime &now)
{
    // Has to come before put(): on a new date showAccount() replaces the whole list, and without a
    // store this order would be lost from it.
    followDay(now);
    if (_store)
        _store->save(_userName, _serviceAddress, order);
    _orders->put(order);
    recount();
}

void DoneTodayPresenter::recount()
{
    int accepted = 0, rejected = 0, expired = 0, cash = 0, late = 0, inTime = 0;
    std::vector<qint64> answerSeconds;
    for (const DoneOrder &o : _orders->all()) {
        const OrderStatusEnum::Kind kind = OrderStatusEnum::kindOf(o.finalStatus);
        accepted += kind == OrderStatusEnum::Kind::Ready;
        rejected += kind == OrderStatusEnum::Kind::RejectedVendor;
        expired += kind == OrderStatusEnum::Kind::RejectedTimeout;
        cash += kind == OrderStatusEnum::Kind::PaymentReceived;
        late += o.late;
        // An expired order was not answered, and a top-up waits for cash, not for an answer.
        if (kind == OrderStatusEnum::Kind::RejectedTimeout || kind == OrderStatusEnum::Kind::PaymentReceived
            || !o.receivedAt.isValid() || !o.answeredAt.isValid())
            continue;
        // A clock set back between the two times would give a negative wait; it counts as 0.
        const qint64 seconds = std::max<qint64>(0, o.receivedAt.secsTo(o.answeredAt));
        answerSeconds.push_back(seconds);
        inTime += seconds <= ANSWER_TARGET_SECONDS;
    }
    int median = -1;
    if (!answerSeconds.empty()) {
        std::sort(answerSeconds.begin(), answerSeconds.end());
        // Sorted waits of 10, 20, 40 and 50 s give (20 + 40) / 2 = 30; an odd number of waits has
        // a middle one to take.
        const size_t mid = answerSeconds.size() / 2;
        median = int(answerSeconds.size() % 2 ? answerSeconds[mid]
                                              : (answerSeconds[mid - 1] + answerSeconds[mid]) / 2);
    }
    // Every order that waited for staff counts, an expired one as not answered in time.
    const int waited = int(answerSeconds.size()) + expired;
    // Adding half of `waited` rounds to the nearest percent: 2 in time out of 3 gives (200 + 1) /
    // 3 = 67. With no one waiting, -1 also avoids a division by zero.
    const int percent = waited > 0 ? int((qint64(inTime) * 100 + waited / 2) / waited) : -1;
    _accepted = accepted;
    _rejected = rejected;
    _expired = expired;
    _cashConfirmed = cash;
    _late = late;
    _medianAnswerSeconds = median;
    _answeredInTimePercent = percent;
    emit countsChanged();
}

QString DoneTodayPresenter::medianAnswerText() const
{
    if (_medianAnswerSeconds < 0)
        return tr("–");
    if (_medianAnswerSeconds < 60)
        return tr("%1 s").arg(_medianAnswerSeconds);
    // 95 seconds read as "1 min 35 s".
    return tr("%1 min %2 s").arg(_medianAnswerSeconds / 60).arg(_medianAnswerSeconds % 60);
}

QString DoneTodayPresenter::answeredInTimeText() const
{
    return _answeredInTimePercent < 0 ? tr("–") : tr("%1%").arg(_answeredInTimePercent);
}
