#pragma once

#include <QMap>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class CorvellaVendorService;
class OrderModel;
class OrderPresenter;
class OrdersListPresenter;

// Staff actions the journal kept from before the client last stopped: sent again at
// sign-in in the order staff took them, shown on their orders as if just tapped, and the
// dockets of restored accepts written once their orders are known.
class ActionReplay
{
public:
    explicit ActionReplay(OrdersListPresenter *orders);

    // A new connection: the dockets owed to the last one are no longer owed.
    void reset();
    // Writes an accepted order's docket to every output set; the docket file's name, if one
    // was written.
    using DocketDelivery = std::function<std::optional<QString>(const std::shared_ptr<OrderModel> &)>;

    // After an orders answer has been merged. True when restored actions were queued.
    bool replay(CorvellaVendorService *service, const DocketDelivery &deliverDocket);
    // After an order's final answer: the order's next action, restored from the journal
    // behind the one answered, holds the order in its turn.
    void holdNextAction(CorvellaVendorService *service, const QString &orderId);
    // While a restored action is retaken on its order: it is queued already, and must not
    // go out a second time.
    bool replaying() const { return _replaying; }

private:
    void retake(CorvellaVendorService *service, OrderPresenter *presenter, const QString &action,
        const std::optional<qint32> &minutes, const std::optional<QString> &reason);
    void writeOwedDockets(CorvellaVendorService *service, const DocketDelivery &deliverDocket);

    OrdersListPresenter *_orders;
    bool _replaying = false;
    // Restored accepts whose docket was not written yet: order id to journal entry.
    QMap<QString, qint64> _docketsOwed;
};
