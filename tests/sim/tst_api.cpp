// The simulated service's answers, driven in-process through Simulator::handle: the same
// code path as over the network, without sockets, so each case costs microseconds.

#include "SimTestSupport.h"

#include <QFile>
#include <QRegularExpression>

// Tests build their own `SimFixture`, with a temporary folder, a store and a clock of its own, so
// they do not depend on the order they run in. Qt Test runs the private slots by itself and feeds
// a slot from the `_data` slot of the same name; the helpers above them are plain private
// functions, so that they are not run as tests.
class TestApi : public QObject
{
    Q_OBJECT

private:
    // Turns a money text into whole cents, so that sums compare exactly. Rounding matters: "0.29"
    // times 100 is slightly below 29 as a double and would be cut to 28. A text without exactly
    // two decimals is reported by a warning only, and the value still goes into the caller's
    // comparison; a JSON number instead of a text reads as empty and gives 0.
    static qint64 cents(const QJsonValue &money)
    {
        static const QRegularExpression re("^-?\\d+\\.\\d\\d$");
        const QString s = money.toString();
        if (!re.match(s).hasMatch())
            qWarning() << "not a money text:" << money;
        return qRound64(s.toDouble() * 100);
    }

    // Does not check the HTTP status: an answer without an "order" array simply gives an empty
    // list. A test that expects no orders should therefore know by other means that the request
    // itself works.
    static QJsonArray ordersOf(SimFixture &f, const QString &target = "/1.0/orders/menu")
    {
        const HttpResponse r = f.call(apiRequest("GET", target));
        return jsonOf(r).value("order").toArray();
    }

    // Keeps the order of the list, so comparing the result checks the sorting as well as the ids.
    // The ids are texts in the JSON, and one that is not a number becomes 0.
    static QList<qint64> idsOf(const QJsonArray &orders)
    {
        QList<qint64> ids;
        for (const auto &o : orders)
            ids.append(o.toObject().value("so_id").toString().toLongLong());
        return ids;
    }

private slots:
    // Rows cover a missing header, wrong credentials, a broken header and a foreign scheme. The
    // last row fixes that the e-mail is compared without regard to case.
    void authentication_data()
    {
        QTest::addColumn<QByteArray>("authorization");
        QTest::addColumn<int>("status");
        QTest::newRow("none") << QByteArray() << 401;
        QTest::newRow("wrong password") << basicAuth(demo().email, "nope") << 401;
        QTest::newRow("unknown user") << basicAuth("x@y.example", demo().password) << 401;
        QTest::newRow("password of empty user") << basicAuth("", demo().password) << 401;
        QTest::newRow("not base64") << QByteArray("Basic !!!") << 401;
        QTest::newRow("other scheme") << QByteArray("Bearer abc") << 401;
        QTest::newRow("good") << basicAuth(demo().email, demo().password) << 200;
        QTest::newRow("e-mail in other case") << basicAuth(demo().email.toUpper(), demo().password) << 200;
    }
    void authentication()
    {
        QFETCH(QByteArray, authorization);
        QFETCH(int, status);
        SimFixture f;
        // Orders, vendor settings and reports are tried with the same header, so that a check left
        // out for one group of paths shows up.
        for (const QString &path : { QStringLiteral("/1.0/orders/menu"),
                 QStringLiteral("/1.0/vendors/wait-time"), QStringLiteral("/1.0/orders/accrued/today") }) {
            const HttpResponse r = f.call(apiRequest("GET", path, {}, authorization));
            QCOMPARE(r.status, status);
            // A 401 has to name the scheme the client should use, and the realm has to be quoted.
            if (status == 401)
                QVERIFY(r.header("WWW-Authenticate").startsWith("Basic realm=\""));
        }
    }

    void dashboardNeedsNoCredentials()
    {
        SimFixture f;
        // The last `{}` is an empty authorization, which makes `apiRequest` leave the header out;
        // omitting the argument would send the demo account's credentials.
        HttpResponse r = f.call(apiRequest("GET", "/vendor-dashboard/57", {}, {}));
        QCOMPARE(r.status, 200);
        QVERIFY(r.header("Content-Type").startsWith("text/html"));
        QVERIFY(QString::fromUtf8(r.body).contains(demo().businessName));
        // No account has vendor id 58 here, so the page is missing rather than refused.
        QCOMPARE(f.call(apiRequest("GET", "/vendor-dashboard/58", {}, {})).status, 404);
    }

    void ordersAnswerShape()
    {
        SimulatorOptions o = SimFixture::quiet();
        // A fixed seed for the generated orders, because the end of the test relies on the mix of
        // orders it gives.
        o.seed = 7;
        SimFixture f(o);
        // `std::nullopt` leaves the kind of each order open, so normal orders and top-ups both
        // occur among the 40.
        f.sim->addOrders({}, 40, std::nullopt);
        const HttpResponse r = f.call(apiRequest("GET", "/1.0/orders/menu?utcts=2024-01-01T00:00:00Z"));
        QCOMPARE(r.status, 200);
        const QJsonObject root = jsonOf(r);
        QCOMPARE(root.value("vendor_id").toString(), demo().vendorId);
        QCOMPARE(root.value("user_id").toString(), demo().userId);
        QCOMPARE(root.value("business_name").toString(), demo().businessName);
        QCOMPARE(root.value("is_open"), QJsonValue("true")); // a text, not a boolean
        const QJsonArray orders = root.value("order").toArray();
        QCOMPARE(orders.size(), 40);
        int topups = 0, discounted = 0, withOptions = 0;
        qint64 previous = 0;
        for (const auto &v : orders) {
            const QJsonObject order = v.toObject();
            const QString id = order.value("so_id").toString();
            QVERIFY2(QRegularExpression("^[0-9]+$").match(id).hasMatch(), qPrintable(id));
            // Strictly ascending, so a duplicate id fails as well. Since `previous` starts at 0,
            // the first id has to be positive.
            QVERIFY(id.toLongLong() > previous);
            previous = id.toLongLong();
            QVERIFY(order.value("age").isDouble());
            QVERIFY(!order.value("customer_name").toString().isEmpty());
            QVERIFY(order.value("is_ready").isBool());
            QVERIFY(QDateTime::fromString(order.value("submitted").toString(), Qt::ISODate).isValid());
            const QString status = order.value("status").toString();
            QVERIFY2(status == "PENDING" || status == "TOPUP-PENDING", qPrintable(status));
            // The comparison adds 1 or 0. The three counters only serve the checks after the loop,
            // which prove that the order checks met these cases at all.
            topups += status == "TOPUP-PENDING";
            const QJsonArray items = order.value("items").toArray();
            QVERIFY(!items.isEmpty());
            qint64 sum = 0;
            for (const auto &i : items) {
                QVERIFY(!i.toObject().value("product").toString().isEmpty());
                QVERIFY(i.toObject().value("options").isString());
                // A ", " in the text means that the item has more than one option joined in it.
                withOptions += i.toObject().value("options").toString().contains(", ");
                sum += cents(i.toObject().value("item_total"));
            }
            qint64 discounts = 0;
            for (const auto &d : order.value("discounts").toArray()) {
                QVERIFY(!d.toObject().value("discount_message").toString().isEmpty());
                discounts += cents(d.toObject().value("discount_amount"));
            }
            discounted += discounts > 0;
            // The amounts have to agree to the cent. Items of 4.50 and 3.00 with a discount of
            // 1.00 need a subtotal of 7.50, a discount total of 1.00, and 6.50 for both remaining
            // totals.
            QCOMPARE(cents(order.value("subtotal")), sum);
            QCOMPARE(cents(order.value("discount_total")), discounts);
            QCOMPARE(cents(order.value("order_total")), sum - discounts);
            QCOMPARE(cents(order.value("total_inc_gst")), sum - discounts);
        }
        // The mix the client has to cope with actually occurs.
        QVERIFY(topups > 0 && topups < 40);
        QVERIFY(discounted > 0);
        QVERIFY(withOptions > 0);
    }

    // The offsets are counted from the first of three orders made today, whose id is not known yet
    // when these rows are built. The id in the path is a lower bound and belongs to the result
    // itself.
    void ordersFromId_data()
    {
        QTest::addColumn<QString>("segment"); // "" for no id; "+N" is the first id plus N
        QTest::addColumn<QList<int>>("expected"); // offsets from the first id
        QTest::newRow("no id: all of today") << "" << QList<int> { 0, 1, 2 };
        QTest::newRow("zero") << "0" << QList<int> { 0, 1, 2 };
        QTest::newRow("from the second, inclusive") << "+1" << QList<int> { 1, 2 };
        QTest::newRow("past the newest") << "+3" << QList<int> {};
        // A text comparison would put "1000000" before "40101" and answer everything.
        QTest::newRow("compared as numbers") << "1000000" << QList<int> {};
    }
    void ordersFromId()
    {
        QFETCH(QString, segment);
        QFETCH(QList<int>, expected);
        SimFixture f;
        Order old = OrderGenerator(3).make(0, demo().vendorId, f.sim->clock().now().addDays(-1));
        f.sim->store().add(old); // yesterday's order is never in the list
        // The expected ids are `first` plus an offset, which relies on the three orders getting
        // consecutive ids. The middle one is a top-up, so the list has to hold both kinds.
        const qint64 first = f.addOrder();
        f.addOrder(true);
        f.addOrder();
        QString target = "/1.0/orders/menu";
        // Resolves the offset now that the first id is known: with `first` = 500, "+1" asks for
        // "/501" and expects 501 and 502. Other texts go into the path as they are.
        if (segment.startsWith('+'))
            target += '/' + QString::number(first + segment.mid(1).toInt());
        else if (!segment.isEmpty())
            target += '/' + segment;
        QList<qint64> want;
        for (int e : expected)
            want.append(first + e);
        QCOMPARE(idsOf(ordersOf(f, target + "?utcts=2024-01-01T00:00:00Z")), want);
    }

    // An id has to consist of digits: trailing letters and a minus sign are both answered with
    // 400, for reading as well as for an action.
    void badOrderIdIsRefused()
    {
        SimFixture f;
        QCOMPARE(f.call(apiRequest("GET", "/1.0/orders/menu/12ab")).status, 400);
        QCOMPARE(f.call(apiRequest("PUT", "/1.0/orders/accept/-5", "{}")).status, 400);
    }

    // The rows spell out the allowed moves. Accept needs PENDING, ready needs ACCEPTED, topup
    // needs TOPUP-PENDING, and reject works from either pending status. Any other step in the
    // table gets 400 and leaves the status as it was, which the final status of the row confirms.
    void actions_data()
    {
        QTest::addColumn<bool>("topup");
        QTest::addColumn<QStringList>("steps"); // "action=expected HTTP status"
        QTest::addColumn<QString>("finalStatus");
        QTest::newRow("accept twice") << false << QStringList { "accept=200", "accept=400" } << "ACCEPTED";
        QTest::newRow("accept then ready")
            << false << QStringList { "accept=200", "ready=200", "ready=400" } << "READY";
        QTest::newRow("ready before accept") << false << QStringList { "ready=400" } << "PENDING";
        QTest::newRow("reject") << false << QStringList { "reject=200", "accept=400" } << "REJECTED-VENDOR";
        QTest::newRow("reject after accept")
            << false << QStringList { "accept=200", "reject=400" } << "ACCEPTED";
        QTest::newRow("top-up on an order") << false << QStringList { "topup=400" } << "PENDING";
        QTest::newRow("top-up confirmed")
            << true << QStringList { "topup=200", "topup=400" } << "PAYMENT-RECEIVED";
        QTest::newRow("top-up not acceptable")
            << true << QStringList { "accept=400", "ready=400" } << "TOPUP-PENDING";
        QTest::newRow("top-up rejected") << true << QStringList { "reject=200" } << "REJECTED-VENDOR";
    }
    void actions()
    {
        QFETCH(bool, topup);
        QFETCH(QStringList, steps);
        QFETCH(QString, finalStatus);
        SimFixture f;
        const qint64 id = f.addOrder(topup);
        // Accept sends a time and reject a reason; the other two actions need no fields, but still
        // get a JSON object.
        const QHash<QString, QByteArray> bodies { { "accept", "{\"eta\":5}" },
            { "reject", "{\"reason\":\"Out of milk\"}" }, { "ready", "{}" }, { "topup", "{}" } };
        for (const QString &step : steps) {
            const QString action = step.section('=', 0, 0);
            const HttpResponse r = f.call(
                apiRequest("PUT", "/1.0/orders/" + action + '/' + QString::number(id), bodies.value(action)));
            // "accept=200" splits into the action "accept" and the expected status 200.
            QCOMPARE(r.status, step.section('=', 1).toInt());
            const QJsonObject answer = jsonOf(r);
            QCOMPARE(answer.value("so_id").toString(), QString::number(id));
            QCOMPARE(answer.value("vendor_id").toString(), demo().vendorId);
            QCOMPARE(answer.value("status").toString(), r.status == 200 ? "SUCCESS" : "FAILED");
            // Checked after refused steps too: the answer reports the status the order really has,
            // not the one that was asked for.
            QCOMPARE(answer.value("so_status").toString(), f.sim->store().find(id)->status);
        }
        QCOMPARE(f.sim->store().find(id)->status, finalStatus);
        // Handled orders, even rejected ones, stay in today's list with their final status.
        // `is_ready` is true for READY alone.
        const QJsonObject listed = ordersOf(f).first().toObject();
        QCOMPARE(listed.value("status").toString(), finalStatus);
        QCOMPARE(listed.value("is_ready").toBool(), finalStatus == "READY");
    }

    void actionOnUnknownOrSomeoneElsesOrder()
    {
        SimulatorOptions o = SimFixture::quiet();
        // A second account with its own vendor id, so that there is an order which exists but
        // belongs to someone else.
        o.accounts = { demo(), { "other@bar.example", "pw2", "58", "Other Bar", {} } };
        SimFixture f(o);
        const qint64 theirs = f.sim->addOrders("58", 1, false).first().soId;
        // An id that does not exist and another vendor's id get the same 400.
        QCOMPARE(f.call(apiRequest("PUT", "/1.0/orders/accept/999999", "{\"eta\":1}")).status, 400);
        QCOMPARE(
            f.call(apiRequest("PUT", "/1.0/orders/accept/" + QString::number(theirs), "{\"eta\":1}")).status,
            400);
        QCOMPARE(f.sim->store().find(theirs)->status, OrderStatus::PENDING);
        QVERIFY(ordersOf(f).isEmpty()); // and vendor 57 does not see vendor 58's order
        // The same request with the owner's credentials succeeds, which shows that the refusal
        // above came from the account and not from the order or the body.
        QCOMPARE(f.call(apiRequest("PUT", "/1.0/orders/accept/" + QString::number(theirs), "{\"eta\":1}",
                            basicAuth("other@bar.example", "pw2")))
                     .status,
            200);
    }

    // Covers JSON that is cut off, a text where a number belongs, and a wrong HTTP method, which
    // gives 405 instead of 400. The last check makes sure that none of the refused requests
    // changed the order.
    void malformedActionBody()
    {
        SimFixture f;
        const QString id = QString::number(f.addOrder());
        QCOMPARE(f.call(apiRequest("PUT", "/1.0/orders/accept/" + id, "{\"eta\":")).status, 400);
        QCOMPARE(f.call(apiRequest("PUT", "/1.0/orders/accept/" + id, "{\"eta\":\"soon\"}")).status, 400);
        QCOMPARE(f.call(apiRequest("GET", "/1.0/orders/accept/" + id)).status, 405);
        QCOMPARE(f.sim->store().find(id.toLongLong())->status, OrderStatus::PENDING);
    }

    void unansweredOrdersExpire()
    {
        SimFixture f; // expires after 180 s
        const qint64 pending = f.addOrder();
        const qint64 topup = f.addOrder(true);
        const qint64 accepted = f.addOrder();
        QCOMPARE(f.call(apiRequest("PUT", "/1.0/orders/accept/" + QString::number(accepted), "{\"eta\":3}"))
                     .status,
            200);
        // The test moves the simulator's clock by hand, so nothing waits. At 179 seconds the order
        // is still open and its age reads 179; one more second reaches the limit of 180, and the
        // limit itself already counts as expired.
        f.sim->clock().advance(179);
        QCOMPARE(ordersOf(f).at(0).toObject().value("status").toString(), "PENDING");
        QCOMPARE(ordersOf(f).at(0).toObject().value("age").toInt(), 179);
        f.sim->clock().advance(1);
        const QJsonArray orders = ordersOf(f);
        // The positions follow the order of creation: 0 is the pending order, 1 the top-up, 2 the
        // accepted one. Only unanswered orders time out, so the accepted order keeps its status.
        QCOMPARE(orders.at(0).toObject().value("status").toString(), "REJECTED-TIMEOUT");
        QCOMPARE(orders.at(1).toObject().value("status").toString(), "REJECTED-TIMEOUT");
        QCOMPARE(orders.at(2).toObject().value("status").toString(), "ACCEPTED");
        // A late accept or top-up confirmation is refused, so a timeout is final.
        QCOMPARE(
            f.call(apiRequest("PUT", "/1.0/orders/accept/" + QString::number(pending), "{\"eta\":3}")).status,
            400);
        QCOMPARE(f.call(apiRequest("PUT", "/1.0/orders/topup/" + QString::number(topup), "{}")).status, 400);
    }

    void waitTime()
    {
        SimFixture f;
        // A new simulator starts with 10. The value is read as "waittime" but set as "time".
        QCOMPARE(jsonOf(f.call(apiRequest("GET", "/1.0/vendors/wait-time"))).value("waittime").toInt(), 10);
        const HttpResponse set = f.call(apiRequest("POST", "/1.0/vendors/wait-time", "{\"time\": 25}"));
        QCOMPARE(set.status, 200);
        QCOMPARE(jsonOf(f.call(apiRequest("GET", "/1.0/vendors/wait-time"))).value("waittime").toInt(), 25);
        QCOMPARE(f.call(apiRequest("POST", "/1.0/vendors/wait-time", "{\"minutes\": 5}")).status, 400);
        QCOMPARE(f.call(apiRequest("POST", "/1.0/vendors/wait-time", "{\"time\": -1}")).status, 400);
        // The wrong field name and the negative number must both leave the earlier 25 in place.
        QCOMPARE(jsonOf(f.call(apiRequest("GET", "/1.0/vendors/wait-time"))).value("waittime").toInt(), 25);
    }

    // Makes one order for each outcome: sold, refused, still open, top-up paid and top-up refused.
    // Only the accepted order and the paid top-up may appear in the reports; one of the others
    // would show up as an extra row or a count that is too high.
    void reportsCountOnlyWhatWasSold()
    {
        SimFixture f;
        const qint64 sold = f.addOrder();
        const qint64 refused = f.addOrder();
        f.addOrder(); // left pending
        const qint64 cash = f.addOrder(true);
        const qint64 cashRefused = f.addOrder(true);
        // Sends an empty object for all actions, so accept and reject have to work without a time
        // or a reason.
        const auto put = [&](const QString &what, qint64 id) {
            QCOMPARE(
                f.call(apiRequest("PUT", "/1.0/orders/" + what + '/' + QString::number(id), "{}")).status,
                200);
        };
        put("accept", sold);
        put("reject", refused);
        put("topup", cash);
        put("reject", cashRefused);
        // Yesterday's sale, before the last payment: only in yesterday's report.
        Order old = OrderGenerator(9).make(0, demo().vendorId, f.sim->clock().now().addDays(-1), false);
        // Set by hand because the order goes straight into the store and not through the actions;
        // a pending order would not count as a sale.
        old.status = OrderStatus::READY;
        f.sim->store().add(old);
        // An hour ago lies after yesterday's sale and before the orders just made, so "today" and
        // "since-last-payment" have to give the same rows.
        f.sim->store().setLastPaymentAt(f.sim->clock().now().addSecs(-3600));

        // Summed by product, because one order can hold the same product in several items:
        // quantities 1 and 2 make a single row with count 3.
        QMap<QString, QPair<qint64, qint64>> expected; // product: count, cents
        for (const auto &i : f.sim->store().find(sold)->items) {
            expected[i.product].first += i.quantity;
            expected[i.product].second += i.totalCents;
        }
        for (const QString &which : { QStringLiteral("today"), QStringLiteral("since-last-payment") }) {
            const HttpResponse r = f.call(apiRequest("GET", "/1.0/orders/accrued/" + which));
            QCOMPARE(r.status, 200);
            const QJsonArray rows = jsonOf(r).value("row").toArray();
            // One row for each product sold, plus one row for the top-ups together.
            QCOMPARE(rows.size(), expected.size() + 1);
            for (int n = 0; n < expected.size(); ++n) {
                const QJsonObject row = rows[n].toObject();
                // A product that was not sold gets -1 for count and total, which no correct row
                // can match, so an unexpected row fails.
                const auto want = expected.value(row.value("product_code").toString(), { -1, -1 });
                QCOMPARE(row.value("product_count").toString().toLongLong(), want.first);
                QCOMPARE(cents(row.value("product_total")), want.second);
                QCOMPARE(row.value("row_order").toInt(), 1);
            }
            // The top-up row comes last and has `row_order` 2, while product rows have 1. Its
            // count is the number of top-ups and its total the amount of the one that was
            // confirmed.
            const QJsonObject topupRow = rows.last().toObject();
            QVERIFY(topupRow.value("product_code").toString().contains("topup"));
            QCOMPARE(topupRow.value("product_count").toString(), "1");
            QCOMPARE(cents(topupRow.value("product_total")), f.sim->store().find(cash)->totalCents());
            QCOMPARE(topupRow.value("row_order").toInt(), 2);
        }
        const QJsonArray yesterday
            = jsonOf(f.call(apiRequest("GET", "/1.0/orders/accrued/yesterday"))).value("row").toArray();
        // Compares the sum of the counts only, which is enough to show that yesterday's order is
        // in this report and today's orders are not.
        qint64 yesterdayCount = 0;
        for (const auto &row : yesterday)
            yesterdayCount += row.toObject().value("product_count").toString().toLongLong();
        qint64 oldCount = 0;
        for (const auto &i : old.items)
            oldCount += i.quantity;
        QCOMPARE(yesterdayCount, oldCount);
        QCOMPARE(f.call(apiRequest("GET", "/1.0/orders/accrued/last-week")).status, 404);
    }

    void freshStateHasHistoryForTheReports()
    {
        SimulatorOptions o = SimFixture::quiet();
        o.historyOrders = 6;
        o.initialOrders = 2;
        SimFixture f(o);
        // The six history orders must not appear in today's list; only the two initial ones do.
        QCOMPARE(ordersOf(f).size(), 2);
        QVERIFY(!jsonOf(f.call(apiRequest("GET", "/1.0/orders/accrued/yesterday")))
                     .value("row")
                     .toArray()
                     .isEmpty());
        // Some of the history has to be newer than the last payment, or this report would start
        // out empty.
        QVERIFY(!jsonOf(f.call(apiRequest("GET", "/1.0/orders/accrued/since-last-payment")))
                     .value("row")
                     .toArray()
                     .isEmpty());
    }

    void restartKeepsCaOrdersAndCounter()
    {
        SimFixture f;
        const QString caFile = f.sim->caFile();
        QFile ca(caFile);
        QVERIFY(ca.open(QIODevice::ReadOnly));
        // The bytes are compared, not just the path: a client that was told to trust this CA would
        // reject a server whose certificate comes from a new one.
        const QByteArray caBefore = ca.readAll();
        ca.close();
        const qint64 id = f.addOrder();
        QCOMPARE(f.call(apiRequest("PUT", "/1.0/orders/accept/" + QString::number(id), "{\"eta\":4}")).status,
            200);
        // Closing is the opposite of the state a new simulator starts in, so finding "false" after
        // the restart proves that it was stored.
        f.sim->setOpen({}, false);

        // The fixture keeps its folder and destroys the old simulator before it makes the next, so
        // whatever survives has been read back from disk.
        f.restart(SimFixture::quiet());
        QVERIFY(ca.open(QIODevice::ReadOnly));
        QCOMPARE(ca.readAll(), caBefore);
        const QJsonObject root = jsonOf(f.call(apiRequest("GET", "/1.0/orders/menu")));
        QCOMPARE(root.value("is_open").toString(), "false");
        // Exactly one order: the accepted one is kept, and the restart adds none of its own.
        QCOMPARE(idsOf(root.value("order").toArray()), QList<qint64> { id });
        QCOMPARE(root.value("order").toArray().first().toObject().value("status").toString(), "ACCEPTED");
        // The id counter continues after a restart. Starting over would give a new order an id
        // that an earlier one already has.
        QVERIFY(f.addOrder() > id);
    }
};

// Needs an event loop but no display, since no test here opens a window.
QTEST_GUILESS_MAIN(TestApi)
#include "tst_api.moc"
