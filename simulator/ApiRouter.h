#pragma once
// The ordering service's API below "/1.0" for one signed-in account, and the public
// dashboard page. Pure request-in, answer-out: no sockets, so every route is testable alone.

#include "AccountStore.h"
#include "HttpMessage.h"
#include "OrderStore.h"

class ApiRouter
{
public:
    static inline const QString API_PREFIX = QStringLiteral("/1.0");
    static inline const QString DASHBOARD_PREFIX = QStringLiteral("/vendor-dashboard/");

    ApiRouter(OrderStore *store, const SimClock *clock)
        : m_store(store)
        , m_clock(clock)
    {
    }

    // request.path starts with API_PREFIX; the account has passed the Basic check.
    HttpResponse route(const HttpRequest &request, const Account &account);
    // request.path starts with DASHBOARD_PREFIX; no credentials needed.
    static HttpResponse dashboard(
        const HttpRequest &request, const AccountStore &accounts, const OrderStore &store);

    static HttpResponse error(int status, const QString &message);

private:
    HttpResponse orders(const Account &account, const QString &idText);
    HttpResponse waitTime(const HttpRequest &request, const Account &account);
    HttpResponse action(
        const HttpRequest &request, const Account &account, OrderStore::Action action, const QString &idText);
    HttpResponse report(const Account &account, const QString &which);
    QJsonObject vendorMembers(const Account &account) const;

    OrderStore *m_store;
    const SimClock *m_clock;
};
