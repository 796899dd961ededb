#pragma once

#include "control/OrderWindowPolicy.h"
#include "control/OrdersScreenPresenter.h"
#include "control/TabletAppController.h"
#include "model/AppModel.h"
#include "model/StateColorModel.h"
#include "presenter/DoneOrdersModel.h"
#include "presenter/DoneTodayPresenter.h"
#include "presenter/OrderActionPolicy.h"
#include "presenter/OrderChoicePresenter.h"
#include "presenter/OrderPresenter.h"
#include "presenter/OrdersListModel.h"
#include "presenter/OrdersListPresenter.h"
#include "presenter/ProductSummaryListPresenter.h"
#include "presenter/ProductSummaryPresenter.h"
#include "presenter/StatusAreaPresenter.h"
#include "service/PrintQueue.h"
#include "settings/VendorSettings.h"

#include <QQmlEngine>

// The types of the logic layer as QML sees them. The application model and the state
// colours: the engine is handed the existing process-wide objects and never owns them, so
// C++ and every screen share one instance.
struct AppModelForeign
{
    Q_GADGET
    QML_FOREIGN(AppModel)
    QML_NAMED_ELEMENT(AppModel)
    QML_SINGLETON
public:
    static AppModel *create(QQmlEngine *, QJSEngine *)
    {
        AppModel *model = AppModel::getInstance();
        QJSEngine::setObjectOwnership(model, QJSEngine::CppOwnership);
        return model;
    }
};

struct StateColorModelForeign
{
    Q_GADGET
    QML_FOREIGN(StateColorModel)
    QML_NAMED_ELEMENT(StateColorModel)
    QML_SINGLETON
public:
    static StateColorModel *create(QQmlEngine *, QJSEngine *)
    {
        StateColorModel *model = StateColorModel::getInstance();
        QJSEngine::setObjectOwnership(model, QJSEngine::CppOwnership);
        return model;
    }
};

// Types that QML only reads from the presenters, never creates.
struct OrderPresenterForeign
{
    Q_GADGET
    QML_FOREIGN(OrderPresenter)
    QML_NAMED_ELEMENT(OrderPresenter)
    QML_UNCREATABLE("Orders come from the orders queue.")
};

struct DoneTodayPresenterForeign
{
    Q_GADGET
    QML_FOREIGN(DoneTodayPresenter)
    QML_NAMED_ELEMENT(DoneTodayPresenter)
    QML_UNCREATABLE("The done pile comes from the application controller.")
};

struct DoneOrdersModelForeign
{
    Q_GADGET
    QML_FOREIGN(DoneOrdersModel)
    QML_NAMED_ELEMENT(DoneOrdersModel)
    QML_UNCREATABLE("The done pile comes from the application controller.")
};

// Made by each order view that has action buttons.
struct OrderActionPolicyForeign
{
    Q_GADGET
    QML_FOREIGN(OrderActionPolicy)
    QML_NAMED_ELEMENT(OrderActionPolicy)
};

// Created by the orders screen for each choice pop-up it opens.
struct OrderChoicePresenterForeign
{
    Q_GADGET
    QML_FOREIGN(OrderChoicePresenter)
    QML_NAMED_ELEMENT(OrderChoice)
};

struct OrdersListPresenterForeign
{
    Q_GADGET
    QML_FOREIGN(OrdersListPresenter)
    QML_NAMED_ELEMENT(OrdersListPresenter)
    QML_UNCREATABLE("The orders queue belongs to the application model.")
};

struct OrdersListModelForeign
{
    Q_GADGET
    QML_FOREIGN(OrdersListModel)
    QML_NAMED_ELEMENT(OrdersListModel)
    QML_UNCREATABLE("The orders list belongs to the orders queue.")
};

struct TabletAppControllerForeign
{
    Q_GADGET
    QML_FOREIGN(TabletAppController)
    QML_NAMED_ELEMENT(TabletAppController)
    QML_UNCREATABLE("The controller belongs to the application model.")
};

struct VendorSettingsForeign
{
    Q_GADGET
    QML_FOREIGN(VendorSettings)
    QML_NAMED_ELEMENT(VendorSettings)
    QML_UNCREATABLE("Read the settings through StoredSettings.fetch().")
};

struct PrintQueueForeign
{
    Q_GADGET
    QML_FOREIGN(PrintQueue)
    QML_NAMED_ELEMENT(PrintQueue)
    QML_UNCREATABLE("The print queue belongs to the controller.")
};

struct StatusAreaPresenterForeign
{
    Q_GADGET
    QML_FOREIGN(StatusAreaPresenter)
    QML_NAMED_ELEMENT(StatusAreaPresenter)
    QML_UNCREATABLE("The status area belongs to the application model.")
};

struct ProductSummaryListPresenterForeign
{
    Q_GADGET
    QML_FOREIGN(ProductSummaryListPresenter)
    QML_NAMED_ELEMENT(ProductSummaryListPresenter)
    QML_UNCREATABLE("The report presenter belongs to the application model.")
};

struct ProductSummaryListForeign
{
    Q_GADGET
    QML_FOREIGN(ProductSummaryList)
    QML_NAMED_ELEMENT(ProductSummaryList)
    QML_UNCREATABLE("The report rows belong to the report presenter.")
};

struct ProductSummaryPresenterForeign
{
    Q_GADGET
    QML_FOREIGN(ProductSummaryPresenter)
    QML_NAMED_ELEMENT(ProductSummaryPresenter)
    QML_UNCREATABLE("Report rows come from the report presenter.")
};

// One per orders screen, which tells it what happens to the orders.
struct OrderWindowPolicyForeign
{
    Q_GADGET
    QML_FOREIGN(OrderWindowPolicy)
    QML_NAMED_ELEMENT(OrderWindowPolicy)
};

// One per orders screen: its pop-up, new-order and sign-out rules.
struct OrdersScreenPresenterForeign
{
    Q_GADGET
    QML_FOREIGN(OrdersScreenPresenter)
    QML_NAMED_ELEMENT(OrdersScreenPresenter)
};
