/*
 * Maps a request path and method to one handler and wraps the outcome as an HTTP answer. route
 * cuts the path into segments and picks the handler; the handlers read or change the order store
 * for the signed-in account and take the time from the simulated clock, never from the system.
 * Refusals of malformed requests are built by error, while the outcome of an order action is built
 * in action, so that it can carry the order's status too. dashboard is separate: it is static,
 * needs no router and answers in HTML.
 */
#include "ApiRouter.h"

#include "ReportBuilder.h"

#include <QJsonArray>
#include <QRegularExpression>

namespace {
bool isDigits(const QString &s)
{
    // At most 18 digits keeps toLongLong from overflowing, since the largest qint64 has 19. Signs
    // and empty text do not match.
    static const QRegularExpression re(QStringLiteral("^[0-9]{1,18}$"));
    return re.match(s).hasMatch();
}
}

HttpResponse ApiRouter::error(int status, const QString &message)
{
    return HttpResponse::json(status, QJsonObject { { "status", "FAILED" }, { "message", message } });
}

QJsonObject ApiRouter::vendorMembers(const Account &account) const
{
    return QJsonObject { { "user_id", account.userId }, { "vendor_id", account.vendorId },
        { "business_name", account.businessName } };
}

HttpResponse ApiRouter::route(const HttpRequest &request, const Account &account)
{
    const QString sub = request.path.mid(API_PREFIX.size());
    // "/1.0/orders/accept/12" becomes "orders", "accept", "12". Empty parts are dropped, so a
    // doubled or trailing slash changes nothing.
    const QStringList seg = sub.split('/', Qt::SkipEmptyParts);
    const QByteArray &m = request.method;

    // value() gives an empty string past the end, so short paths need no size check first.
    // "/orders/menu" passes an empty id on, "/orders/menu/12" passes "12".
    if (seg.value(0) == "orders" && seg.value(1) == "menu" && seg.size() <= 3) {
        if (m != "GET")
            return error(405, "use GET");
        return orders(account, seg.value(2));
    }
    if (seg.size() == 2 && seg[0] == "vendors" && seg[1] == "wait-time")
        return waitTime(request, account);
    if (seg.size() == 3 && seg[0] == "orders") {
        static const QList<QPair<QString, OrderStore::Action>> actions
            = { { "accept", OrderStore::Action::Accept }, { "reject", OrderStore::Action::Reject },
                  { "ready", OrderStore::Action::Ready }, { "topup", OrderStore::Action::Topup } };
        for (const auto &a : actions) {
            // The method is checked only once the path has matched, so a known endpoint with the
            // wrong method gets 405 and an unknown one falls through to 404.
            if (seg[1] == a.first) {
                if (m != "PUT")
                    return error(405, "use PUT");
                return action(request, account, a.second, seg[2]);
            }
        }
        if (seg[1] == "accrued") {
            if (m != "GET")
                return error(405, "use GET");
            return report(account, seg[2]);
        }
    }
    return error(404, "no such endpoint: " + request.path);
}

HttpResponse ApiRouter::orders(const Account &account, const QString &idText)
{
    qint64 minId = 0;
    if (!idText.isEmpty()) {
        if (!isDigits(idText))
            return error(400, "order id must be digits");
        minId = idText.toLongLong();
    }
    // One instant serves the whole list, so the ages of all orders in an answer are measured from
    // the same moment.
    const QDateTime now = m_clock->now();
    QJsonArray list;
    for (const auto &o : m_store->ordersOn(account.vendorId, m_clock->today(), minId))
        list.append(o.toWire(now));
    QJsonObject root = vendorMembers(account);
    // The flag goes out as the text "true" or "false", not as a JSON boolean.
    root.insert("is_open", m_store->vendor(account.vendorId).isOpen ? "true" : "false");
    root.insert("order", list);
    return HttpResponse::json(200, root);
}

HttpResponse ApiRouter::waitTime(const HttpRequest &request, const Account &account)
{
    // This is a local copy: a new wait time takes effect only through setVendor below, and the
    // other members of the state are written back as they were read.
    VendorState v = m_store->vendor(account.vendorId);
    if (request.method == "GET")
        return HttpResponse::json(200, QJsonObject { { "waittime", v.waitTime } });
    if (request.method != "POST")
        return error(405, "use GET or POST");
    QJsonParseError pe;
    const QJsonObject body = QJsonDocument::fromJson(request.body, &pe).object();
    const QJsonValue time = body.value("time");
    // A body that is no object leaves time undefined, so isDouble refuses it as well. Fractions
    // pass and are cut below: 12.7 becomes 12, while 999.5 is over the limit.
    if (pe.error != QJsonParseError::NoError || !time.isDouble() || time.toDouble() < 0
        || time.toDouble() > 999)
        return error(400, "body must be {\"time\": minutes 0..999}");
    v.waitTime = int(time.toDouble());
    m_store->setVendor(account.vendorId, v);
    QJsonObject answer = vendorMembers(account);
    answer.insert("status", "SUCCESS");
    answer.insert("waittime", v.waitTime);
    return HttpResponse::json(200, answer);
}

// Checks the id, then the body, then the eta, and only then calls the store, so a malformed
// request changes no order.
HttpResponse ApiRouter::action(
    const HttpRequest &request, const Account &account, OrderStore::Action kind, const QString &idText)
{
    if (!isDigits(idText))
        return error(400, "order id must be digits");
    QJsonObject body;
    // An empty or blank body is allowed and reaches the store as an empty object.
    if (!request.body.trimmed().isEmpty()) {
        QJsonParseError pe;
        const QJsonDocument doc = QJsonDocument::fromJson(request.body, &pe);
        if (pe.error != QJsonParseError::NoError || !doc.isObject())
            return error(400, "body must be a JSON object");
        body = doc.object();
    }
    // Only accepting looks at the eta. Leaving it out is fine, but the string "15" is refused.
    if (kind == OrderStore::Action::Accept && body.contains("eta") && !body.value("eta").isDouble())
        return error(400, "\"eta\" must be a number of minutes");
    const qint64 soId = idText.toLongLong();
    QString why;
    const auto result = m_store->apply(account.vendorId, soId, kind, body, &why);
    QJsonObject answer = vendorMembers(account);
    answer.insert("so_id", QString::number(soId));
    // Looked up after apply, so the answer shows the status the action left behind. find takes no
    // vendor, hence the comparison below: an order of another vendor gets an empty status instead
    // of its real one.
    const Order *o = m_store->find(soId);
    answer.insert("so_status", o && o->vendorId == account.vendorId ? o->status : QString());
    // A refused action still carries the vendor members, the id and the current status, with the
    // store's reason as the message.
    if (result != OrderStore::Result::Ok) {
        answer.insert("status", "FAILED");
        answer.insert("message", why);
        return HttpResponse::json(400, answer);
    }
    answer.insert("status", "SUCCESS");
    return HttpResponse::json(200, answer);
}

HttpResponse ApiRouter::report(const Account &account, const QString &which)
{
    // Days are those of the simulated clock, so "yesterday" follows it when it is moved. An
    // unknown report name ends in 404 before anything is built.
    const QDate today = m_clock->today();
    QList<Order> orders;
    if (which == "today")
        orders = m_store->ordersOn(account.vendorId, today);
    else if (which == "yesterday")
        orders = m_store->ordersOn(account.vendorId, today.addDays(-1));
    else if (which == "since-last-payment")
        orders = m_store->ordersSince(account.vendorId, m_store->lastPaymentAt());
    else
        return error(404, "no such report: " + which);
    return HttpResponse::json(200, ReportBuilder::build(orders, account.vendorId, which));
}

HttpResponse ApiRouter::dashboard(
    const HttpRequest &request, const AccountStore &accounts, const OrderStore &store)
{
    // Everything after the prefix counts as the vendor id, so "57/x" is looked up whole and not as
    // "57".
    const QString vendorId = request.path.mid(DASHBOARD_PREFIX.size());
    const Account *a = accounts.byVendor(vendorId);
    if (request.method != "GET")
        return HttpResponse::text(405, "use GET\n");
    if (!a)
        return HttpResponse::text(404, "<!DOCTYPE html><html><body><h1>No such vendor</h1></body></html>\n",
            "text/html; charset=utf-8");
    // The name goes into the page as markup, so characters such as "<" and "&" must be escaped
    // first; the vendor id gets the same below.
    const QString name = a->businessName.toHtmlEscaped();
    const VendorState v = store.vendor(vendorId);
    const QString html = QStringLiteral(
        "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%1 - Vendor dashboard</title>"
        "<style>body{font-family:sans-serif;margin:2em}</style></head>\n"
        "<body><h1>%1</h1><p>Vendor dashboard for vendor %2.</p>"
        "<p>Outlet is %3. Wait time %4 minutes.</p></body></html>\n")
                             .arg(name, vendorId.toHtmlEscaped(), v.isOpen ? "open" : "closed")
                             .arg(v.waitTime);
    return HttpResponse::text(200, html.toUtf8(), "text/html; charset=utf-8");
}
