/*
 * Runs OrdersScreenPresenter against a real OrdersListPresenter, the stored vendor settings and a
 * window that only counts its moves. init() builds that set afresh before each test row, and
 * cleanup() takes it down again. merge() feeds orders in as JSON, and the handler of detailsWanted
 * plays the screen: it notes the order's id and, while the flag for it is set, reports the details
 * as open. opened() hands over those ids and empties the note, so each comparison covers only what
 * was asked since the one before.
 */
#include "RecordingWindowControl.h"
#include "TestPlatform.h"
#include "control/OrdersScreenPresenter.h"
#include "presenter/OrderPresenter.h"
#include "presenter/OrdersListPresenter.h"
#include "settings/VendorSettings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <memory>

// The orders screen's rules: which details open by themselves or on a tap, when signing out
// asks first, and that the window follows the queue only while the screen is shown.
class TestOrdersScreenPresenter : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void newestNewOrderIsOffered_data();
    void newestNewOrderIsOffered();
    void eachNewOrderIsOfferedOnce();
    void tapOpensDetails_data();
    void tapOpensDetails();
    void signOutAsksWhileSomethingWaits_data();
    void signOutAsksWhileSomethingWaits();
    void windowFollowsAnswersOnlyWhileListening();

private:
    void merge(const QList<std::pair<QString, QString>> &orders);
    // The ids of the orders whose details the screen was asked to open; it opens each.
    QStringList opened();

    std::unique_ptr<TestPlatform> platform;
    std::unique_ptr<OrdersListPresenter> list;
    std::unique_ptr<OrdersScreenPresenter> screen;
    RecordingWindowControl window;
    // Filled by the handler connected in init(), in the order of the requests and with repeats
    // kept.
    QStringList wanted;
    // Whether the screen opens what it is asked to (a pop-up may fail to be made).
    bool opens = true;
};

void TestOrdersScreenPresenter::init()
{
    platform = std::make_unique<TestPlatform>();
    // In place before the screen presenter is made, so the recorder sees whatever it asks of the
    // window from its first moment.
    WindowControl::setInstance(&window);
    list = std::make_unique<OrdersListPresenter>();
    screen = std::make_unique<OrdersScreenPresenter>();
    screen->setOrders(list.get());
    screen->setListening(true);
    wanted.clear();
    opens = true;
    // The connection belongs to this screen object and ends with it in cleanup(), so no request is
    // noted twice in a later row.
    connect(screen.get(), &OrdersScreenPresenter::detailsWanted, this, [this](OrderPresenter *presenter) {
        wanted << presenter->so_id();
        // Reporting the details as open is what a real pop-up would do. Skipping it plays a pop-up
        // that was asked for but never appeared.
        if (opens)
            screen->setDetailsOpen(true);
    });
}

void TestOrdersScreenPresenter::cleanup()
{
    // The screen goes before the list because it was handed a bare pointer to it. The platform
    // goes last, after all that was built on top of it.
    screen.reset();
    list.reset();
    WindowControl::setInstance(nullptr);
    window.reset();
    platform.reset();
}

// May be called again with ids the list already has, as a later answer of the server would repeat
// them.
void TestOrdersScreenPresenter::merge(const QList<std::pair<QString, QString>> &orders)
{
    QJsonArray array;
    int age = 100; // each order younger than the one before
    // The age drops by 5 before each use: three orders get 95, 90 and 85, so the last one listed
    // is the youngest.
    for (const auto &[id, status] : orders)
        array.append(QJsonObject { { "so_id", id }, { "status", status }, { "age", age -= 5 },
            { "items", QJsonArray { QJsonObject { { "product", "Latte" } } } } });
    const auto records
        = OrderModel::fromJSON(QString::fromUtf8(QJsonDocument(QJsonObject { { "order", array } }).toJson()));
    // Leaves before the empty result would be dereferenced below.
    QVERIFY(records);
    list->beginOrderUpdates();
    for (const OrderModelPtr &r : *records)
        list->addOrder(r);
    list->endOrderUpdates();
}

QStringList TestOrdersScreenPresenter::opened()
{
    const QStringList ids = wanted;
    wanted.clear();
    return ids;
}

void TestOrdersScreenPresenter::newestNewOrderIsOffered_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("detailsOpen");
    QTest::addColumn<bool>("choiceOpen");
    // What is asked for as soon as the news comes, and below it what is asked for only once the
    // choice has been closed.
    QTest::addColumn<QStringList>("offered");
    QTest::addColumn<QStringList>("afterChoice");
    // Order 12 is the youngest but already accepted, so the offer goes to 11, the younger of the
    // two still pending.
    QTest::newRow("also for new orders") << 2 << false << false << QStringList { "11" } << QStringList {};
    QTest::newRow("on a tap only") << 1 << false << false << QStringList {} << QStringList {};
    QTest::newRow("never") << 0 << false << false << QStringList {} << QStringList {};
    QTest::newRow("not over open details") << 2 << true << false << QStringList {} << QStringList {};
    // An open choice holds the offer back without losing it: nothing at the news, then 11 when the
    // choice closes.
    QTest::newRow("after the choice is closed")
        << 2 << false << true << QStringList {} << QStringList { "11" };
}

void TestOrdersScreenPresenter::newestNewOrderIsOffered()
{
    QFETCH(int, mode);
    QFETCH(bool, detailsOpen);
    QFETCH(bool, choiceOpen);
    VendorSettings::loadOrCreate()->setPopupOnNewOrderMode(mode);
    screen->setDetailsOpen(detailsOpen);
    screen->setChoiceOpen(choiceOpen);
    merge({ { "10", "PENDING" }, { "11", "PENDING" }, { "12", "ACCEPTED" } });
    screen->newOrdersWaiting();
    QTEST(opened(), "offered");
    // In rows where the choice was not open this changes nothing, and nothing more may be asked
    // for.
    screen->setChoiceOpen(false);
    QTEST(opened(), "afterChoice");
    // A choice closed with no offer waiting opens nothing.
    screen->setChoiceOpen(true);
    screen->setChoiceOpen(false);
    QCOMPARE(opened(), QStringList {});
}

void TestOrdersScreenPresenter::eachNewOrderIsOfferedOnce()
{
    VendorSettings::loadOrCreate()->setPopupOnNewOrderMode(2);
    merge({ { "10", "PENDING" } });
    opens = false; // the pop-up could not be made: offered again with the next news
    screen->newOrdersWaiting();
    opens = true;
    screen->newOrdersWaiting();
    // The first request left the details closed, so the second news repeats it. Hence the same id
    // twice.
    QCOMPARE(opened(), (QStringList { "10", "10" }));
    // The details have been shown and closed by now. Order 10 is still pending, yet the next news
    // must not bring it up again.
    screen->setDetailsOpen(false);
    screen->newOrdersWaiting();
    QCOMPARE(opened(), QStringList {});
    // Order 10 comes along a second time with 11. Being merged again does not make it new, so only
    // 11 is offered.
    merge({ { "10", "PENDING" }, { "11", "PENDING" } });
    screen->newOrdersWaiting();
    QCOMPARE(opened(), QStringList { "11" });
}

void TestOrdersScreenPresenter::tapOpensDetails_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("detailsOpen");
    QTest::addColumn<bool>("opens");
    QTest::newRow("never") << 0 << false << false;
    QTest::newRow("on a tap") << 1 << false << true;
    QTest::newRow("also for new orders") << 2 << false << true;
    QTest::newRow("not over open details") << 1 << true << false;
}

void TestOrdersScreenPresenter::tapOpensDetails()
{
    QFETCH(int, mode);
    QFETCH(bool, detailsOpen);
    // This local hides the member of the same name, which stays true from init(): the screen opens
    // whatever it is asked to, and the column only says whether it should be asked.
    QFETCH(bool, opens);
    VendorSettings::loadOrCreate()->setPopupOnNewOrderMode(mode);
    screen->setDetailsOpen(detailsOpen);
    // An accepted order, since a tap is not limited to new ones.
    merge({ { "10", "ACCEPTED" } });
    screen->orderTapped(list->getPresenterForOrderId("10"));
    QCOMPARE(opened(), opens ? QStringList { "10" } : QStringList {});
    // A tap that comes without an order is ignored.
    screen->orderTapped(nullptr);
    QCOMPARE(opened(), QStringList {});
}

void TestOrdersScreenPresenter::signOutAsksWhileSomethingWaits_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("asks");
    QTest::newRow("a new order") << "PENDING" << true;
    QTest::newRow("a cash top-up") << "TOPUP-PENDING" << true;
    QTest::newRow("an accepted order") << "ACCEPTED" << false;
}

void TestOrdersScreenPresenter::signOutAsksWhileSomethingWaits()
{
    QFETCH(QString, status);
    // With an empty queue there is nothing to ask about.
    QVERIFY(!screen->signOutNeedsConfirmation());
    merge({ { "10", status } });
    QTEST(screen->signOutNeedsConfirmation(), "asks");
}

void TestOrdersScreenPresenter::windowFollowsAnswersOnlyWhileListening()
{
    VendorSettings *settings = VendorSettings::loadOrCreate();
    settings->setBringToFrontOnNewOrders(true);
    settings->setSendToBackOnOrderAcceptReject(true);
    // Three waiting orders, one for each step: answered with others waiting, answered while not
    // listening, and answered as the last.
    merge({ { "10", "PENDING" }, { "11", "PENDING" }, { "12", "PENDING" } });
    screen->newOrdersWaiting();
    QCOMPARE(window.fronts, 1);
    list->getPresenterForOrderId("10")->sendOrderAccept(5);
    QCOMPARE(window.backs, 0); // others still wait
    screen->setListening(false);
    list->getPresenterForOrderId("11")->sendOrderReject();
    QCOMPARE(window.backs, 0);
    screen->setListening(true);
    // Order 11 was answered while the screen was not listening, which makes 12 the last one
    // waiting. Its answer sends the window back.
    list->getPresenterForOrderId("12")->sendOrderAccept(5);
    QCOMPARE(window.backs, 1);
}

QTEST_GUILESS_MAIN(TestOrdersScreenPresenter)
#include "tst_ordersscreenpresenter.moc"
