#pragma once

#include "EventDispatcher.h"

#include "presenter/OrderPresenter.h"
#include "presenter/OrdersListPresenter.h"
#include "presenter/ProductSummaryListPresenter.h"
#include "presenter/StatusAreaPresenter.h"
#include "settings/VendorSettings.h"

#include <QPointer>

class TabletAppController;
Q_MOC_INCLUDE("control/TabletAppController.h")

// The application-wide model through which screens reach the controller and the
// presentation models. One instance for the process, made by getInstance().
class AppModel : public EventDispatcher
{
    Q_OBJECT
    Q_PROPERTY(TabletAppController *appController READ appController CONSTANT)
    Q_PROPERTY(
        OrdersListPresenter *ordersListPresenter READ ordersListPresenter NOTIFY ordersListPresenterChanged)
    Q_PROPERTY(ProductSummaryListPresenter *productSummaryPresenter READ productSummaryPresenter NOTIFY
            productSummaryPresenterChanged)
    Q_PROPERTY(
        OrderPresenter *orderPreviewPresenter READ orderPreviewPresenter NOTIFY orderPreviewPresenterChanged)
    Q_PROPERTY(VendorSettings *vendorSettings READ vendorSettings CONSTANT)
    Q_PROPERTY(StatusAreaPresenter *statusArea READ statusArea CONSTANT)

public:
    static inline const char *SECOND_INSTANCE_ERROR = "Please call AppModel.getInstance() instead of new.";

    // Throws std::logic_error with SECOND_INSTANCE_ERROR when an instance exists already.
    AppModel();
    ~AppModel() override;

    static AppModel *getInstance();
    // Drops the instance (and its controller); for tests that need a fresh start.
    static void destroyInstance();

    // The controller, created on first access together with the settings record and the
    // presentation models.
    TabletAppController *appController();
    OrdersListPresenter *ordersListPresenter() const { return _ordersListPresenter; }
    void setOrdersListPresenter(OrdersListPresenter *presenter);
    ProductSummaryListPresenter *productSummaryPresenter() const { return _productSummaryPresenter; }
    void setProductSummaryPresenter(ProductSummaryListPresenter *presenter);
    OrderPresenter *orderPreviewPresenter() const { return _orderPreviewPresenter; }
    // The shared settings record (through the controller, which creates it).
    VendorSettings *vendorSettings();
    // The notices of the orders screen's status area; any layer may post to it.
    StatusAreaPresenter *statusArea() { return &_statusArea; }

    // Keeps `presenter` as the order whose details are shown and raises "orderDetailsReady"
    // with it and the element that asked (which may be absent).
    Q_INVOKABLE void publishOrderDetails(OrderPresenter *presenter, QObject *renderer = nullptr);
    // Puts the shared settings record back and saves it.
    Q_INVOKABLE bool saveSettings();

signals:
    void ordersListPresenterChanged();
    void productSummaryPresenterChanged();
    void orderPreviewPresenterChanged();
    // The typed twin of "orderDetailsReady", for the orders screen.
    void orderDetailsRequested(OrderPresenter *presenter);

protected:
    void eventDelivered(const Event &event) override;

private:
    TabletAppController *_appController = nullptr;
    QPointer<OrdersListPresenter> _ordersListPresenter;
    QPointer<ProductSummaryListPresenter> _productSummaryPresenter;
    QPointer<OrderPresenter> _orderPreviewPresenter;
    StatusAreaPresenter _statusArea;
};
