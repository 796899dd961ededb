/*
 * Keeps the single process-wide model, which registers itself in g_instance on construction and
 * clears it on destruction. The controller is built on first request and deleted here, while
 * presenters are only tracked through QPointer. Publishing order details stores the presenter and
 * dispatches an event, which eventDelivered turns into a signal.
 */
#include "AppModel.h"

#include "control/TabletAppController.h"
#include "event/OrderDetailsReadyEvent.h"
#include "presenter/OrderPresenter.h"
#include "presenter/OrdersListPresenter.h"
#include "presenter/ProductSummaryListPresenter.h"
#include "settings/VendorSettings.h"

#include <stdexcept>

namespace {
AppModel *g_instance = nullptr;
}

AppModel::AppModel()
{
    if (g_instance)
        throw std::logic_error(SECOND_INSTANCE_ERROR);
    g_instance = this;
}

AppModel::~AppModel()
{
    // Goes first, while g_instance is still set, so a getInstance() call during the controller's
    // teardown cannot build a second model.
    delete _appController;
    if (g_instance == this)
        g_instance = nullptr;
}

AppModel *AppModel::getInstance()
{
    // The result of new can be dropped because the constructor stores itself in g_instance.
    if (!g_instance)
        new AppModel();
    return g_instance;
}

void AppModel::destroyInstance()
{
    delete g_instance;
    g_instance = nullptr;
}

TabletAppController *AppModel::appController()
{
    if (!_appController)
        _appController = new TabletAppController(this);
    return _appController;
}

void AppModel::setOrdersListPresenter(OrdersListPresenter *presenter)
{
    if (_ordersListPresenter == presenter)
        return;
    _ordersListPresenter = presenter;
    emit ordersListPresenterChanged();
}

void AppModel::setProductSummaryPresenter(ProductSummaryListPresenter *presenter)
{
    if (_productSummaryPresenter == presenter)
        return;
    _productSummaryPresenter = presenter;
    emit productSummaryPresenterChanged();
}

VendorSettings *AppModel::vendorSettings()
{
    return appController()->vendorSettings();
}

void AppModel::publishOrderDetails(OrderPresenter *presenter, QObject *renderer)
{
    // Publishing the same order twice emits no change signal, but the event below still goes out.
    if (_orderPreviewPresenter != presenter) {
        _orderPreviewPresenter = presenter;
        emit orderPreviewPresenterChanged();
    }
    dispatchEvent(OrderDetailsReadyEvent(presenter, renderer));
}

void AppModel::eventDelivered(const Event &event)
{
    if (const auto *details = event.as<OrderDetailsReadyEvent>();
        details && event.type() == OrderDetailsReadyEvent::ORDER_DETAILS_READY)
        emit orderDetailsRequested(details->orderPresenter);
}

bool AppModel::saveSettings()
{
    return VendorSettings::save();
}
