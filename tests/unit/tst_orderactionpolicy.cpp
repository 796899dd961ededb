/*
 * Presses order buttons through the policy and checks both its outcome and the request event that
 * the order's presenter dispatches. The table crosses the accept and reject modes with the tile's
 * behaviour of sending at once. A second test shows when a policy reads its settings: at each
 * press, or only when told to. The policy is not handed the settings; the tests change them
 * through VendorSettings::loadOrCreate.
 */
#include "TestPlatform.h"
#include "event/StatusActionRequestEvent.h"
#include "presenter/OrderActionPolicy.h"
#include "presenter/OrderPresenter.h"
#include "settings/VendorSettings.h"

#include <QTest>

// What a press on an order's button does under the settings, in the list entry and the
// details view (settings read at the press or when the view was set up) and the tile.
class TestOrderActionPolicy : public QObject
{
    Q_OBJECT
private slots:
    void press_data();
    void press();
    void keptSettingsHoldUntilReadAgain();
};

void TestOrderActionPolicy::press_data()
{
    // Becomes setSendsAtOnce in the test: true sends without consulting the modes.
    QTest::addColumn<bool>("tile");
    QTest::addColumn<int>("acceptMode");
    QTest::addColumn<int>("rejectMode");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("outcome");
    // The request sent: its type and minutes, or none.
    QTest::addColumn<QString>("sent");
    QTest::addColumn<int>("minutes");

    using P = OrderActionPolicy;
    const QString accept = StatusActionRequestEvent::ORDER_ACCEPT_REQUEST_EVENT;
    const QString reject = StatusActionRequestEvent::ORDER_REJECT_REQUEST_EVENT;
    QTest::newRow("accept, mode 0") << false << 0 << 0 << "PENDING"
                                    << "accept" << int(P::Sent) << accept << 0;
    // The 20 minutes are the global wait time that press() sets; mode 0 sends 0 minutes instead.
    QTest::newRow("accept, mode 1: the wait time") << false << 1 << 0 << "PENDING"
                                                   << "accept" << int(P::Sent) << accept << 20;
    // Ask means no request has gone out yet, hence the empty type; the minutes are then not
    // compared.
    QTest::newRow("accept, mode 2 asks") << false << 2 << 0 << "PENDING"
                                         << "accept" << int(P::Ask) << "" << 0;
    QTest::newRow("accept, unknown mode") << false << 7 << 0 << "PENDING"
                                          << "accept" << int(P::Nothing) << "" << 0;
    QTest::newRow("reject, mode 0") << false << 0 << 0 << "PENDING"
                                    << "reject" << int(P::Sent) << reject << 0;
    QTest::newRow("reject, mode 1 asks") << false << 0 << 1 << "PENDING"
                                         << "reject" << int(P::Ask) << "" << 0;
    QTest::newRow("reject, unknown mode") << false << 0 << -1 << "PENDING"
                                          << "reject" << int(P::Nothing) << "" << 0;
    // Modes 2 and 1 would make an accept and a reject ask, so this row and the next show that the
    // other two actions ignore them.
    QTest::newRow("cash never asks") << false << 2 << 1 << "TOPUP-PENDING"
                                     << "topup" << int(P::Sent)
                                     << StatusActionRequestEvent::ORDER_TOPUP_REQUEST_EVENT << 0;
    QTest::newRow("ready never asks")
        << false << 2 << 1 << "ACCEPTED"
        << "ready" << int(P::Sent) << StatusActionRequestEvent::ORDER_READY_REQUEST_EVENT << 0;
    // Mode 1 would send the wait time of 20 from the list entry; the tile sends 0.
    QTest::newRow("tile accepts with 0 minutes") << true << 1 << 1 << "PENDING"
                                                 << "accept" << int(P::Sent) << accept << 0;
    QTest::newRow("tile rejects without asking") << true << 2 << 1 << "PENDING"
                                                 << "reject" << int(P::Sent) << reject << 0;
    QTest::newRow("unknown action") << false << 0 << 0 << "PENDING"
                                    << "cook" << int(P::Nothing) << "" << 0;
}

void TestOrderActionPolicy::press()
{
    QFETCH(bool, tile);
    QFETCH(int, acceptMode);
    QFETCH(int, rejectMode);
    QFETCH(QString, status);
    QFETCH(QString, action);
    QFETCH(int, outcome);
    QFETCH(QString, sent);
    QFETCH(int, minutes);

    TestPlatform platform;
    VendorSettings *settings = VendorSettings::loadOrCreate();
    settings->setPopupOnAcceptOrderMode(acceptMode);
    settings->setPopupOnRejectOrderMode(rejectMode);
    settings->setGlobalWaitTimeMins(20);
    auto order = std::make_shared<OrderModel>();
    order->so_id = "10042";
    order->setStatus(status);
    OrderPresenter presenter(order);
    QStringList types;
    QList<int> values;
    // Declared after the two lists because its handler writes to them by reference: it is
    // destroyed first.
    EventSubscriptions subs;
    // Listens for all four requests, so that one of the wrong type or a second one shows up in the
    // list as well.
    for (const QString &type : { StatusActionRequestEvent::ORDER_ACCEPT_REQUEST_EVENT,
             StatusActionRequestEvent::ORDER_REJECT_REQUEST_EVENT,
             StatusActionRequestEvent::ORDER_TOPUP_REQUEST_EVENT,
             StatusActionRequestEvent::ORDER_READY_REQUEST_EVENT })
        subs.add(&presenter, type, [&](const Event &e) {
            types.append(e.type());
            values.append(e.as<StatusActionRequestEvent>()->value);
        });

    OrderActionPolicy policy;
    policy.setSendsAtOnce(tile);
    QCOMPARE(int(policy.press(&presenter, action)), outcome);
    // Compares the whole list: exactly one request, or none, and already dispatched when press
    // returns.
    QCOMPARE(types, sent.isEmpty() ? QStringList {} : QStringList { sent });
    if (!sent.isEmpty())
        QCOMPARE(values.at(0), minutes);
    // A press without an order is answered with Nothing, whatever the action.
    QCOMPARE(int(policy.press(nullptr, action)), int(OrderActionPolicy::Nothing));
}

// The details view decides by the settings it was set up with; the entry by those of the press.
void TestOrderActionPolicy::keptSettingsHoldUntilReadAgain()
{
    TestPlatform platform;
    VendorSettings *settings = VendorSettings::loadOrCreate();
    settings->setPopupOnAcceptOrderMode(2);
    auto order = std::make_shared<OrderModel>();
    order->setStatus("PENDING");
    OrderPresenter presenter(order);

    OrderActionPolicy details;
    details.setKeepsSettings(true);
    // Takes the copy of the settings, with accept mode 2, that later presses go by.
    details.readSettings();
    OrderActionPolicy entry;
    settings->setPopupOnAcceptOrderMode(0);
    // The mode is 0 by now, but the kept 2 still asks. An Ask sends nothing, so the same order can
    // be pressed again below.
    QCOMPARE(details.press(&presenter, "accept"), OrderActionPolicy::Ask);
    // Picks up mode 0 just before it changes back to 2. The entry then asks by the current 2, and
    // the details view sends by its kept 0.
    details.readSettings();
    settings->setPopupOnAcceptOrderMode(2);
    QCOMPARE(entry.press(&presenter, "accept"), OrderActionPolicy::Ask);
    QCOMPARE(details.press(&presenter, "accept"), OrderActionPolicy::Sent);
}

QTEST_GUILESS_MAIN(TestOrderActionPolicy)
#include "tst_orderactionpolicy.moc"
