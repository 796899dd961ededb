/*
 * Checks that a pop-up turns one picked value into one request raised by its order, and that it
 * shuts when the order stops being new or is destroyed. A test takes an order from pendingOrder,
 * binds a local OrderChoicePresenter to it, sets the kind, and then compares isOpen, the result of
 * choose and the texts gathered in the shared list of sent requests. That list, the platform and
 * the order owner are renewed around each test and each data row, so no row sees another's
 * requests.
 */
#include "TestPlatform.h"
#include "event/StatusActionRequestEvent.h"
#include "presenter/OrderChoicePresenter.h"
#include "presenter/OrderPresenter.h"

#include <QSignalSpy>
#include <QTest>

// A choice pop-up's binding to its order: what a choice sends, to whom, and when the choice
// closes by itself.
class TestOrderChoice : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void choiceSendsOnceToItsOrder_data();
    void choiceSendsOnceToItsOrder();
    void valueOfTheWrongKindSendsNothing();
    void orderNoLongerNewClosesTheChoice_data();
    void orderNoLongerNewClosesTheChoice();
    void orderLeavingTheQueueClosesTheChoice();
    void choiceForAnOrderThatIsNotNewNeverOpens();

private:
    OrderPresenter *pendingOrder(const QString &id);

    std::unique_ptr<TestPlatform> platform;
    std::unique_ptr<QObject> owner;
    QStringList sent;
    EventSubscriptions subs;
};

void TestOrderChoice::init()
{
    platform = std::make_unique<TestPlatform>();
    owner = std::make_unique<QObject>();
    sent.clear();
}

// Listeners go first, while the presenters they are attached to still exist; the orders go next,
// and the platform they ran on goes last.
void TestOrderChoice::cleanup()
{
    subs.clear();
    owner.reset();
    platform.reset();
}

// The order is a child of owner, so the returned pointer stays valid until cleanup unless a test
// deletes it sooner.
OrderPresenter *TestOrderChoice::pendingOrder(const QString &id)
{
    auto record = std::make_shared<OrderModel>();
    record->so_id = id;
    record->setStatus(QStringLiteral("PENDING"));
    auto *p = new OrderPresenter(record, owner.get());
    for (const QString &type : { StatusActionRequestEvent::ORDER_ACCEPT_REQUEST_EVENT,
             StatusActionRequestEvent::ORDER_REJECT_REQUEST_EVENT }) {
        subs.add(p, type, [this](const Event &e) {
            const auto *r = e.as<StatusActionRequestEvent>();
            // Accepting order 7 with 15 and no message gives "accept 7 15 ", trailing blank
            // included, so expected texts must keep that blank.
            sent.append(
                QStringLiteral("%1 %2 %3 %4").arg(r->action, r->orderId).arg(r->value).arg(r->message));
        });
    }
    return p;
}

void TestOrderChoice::choiceSendsOnceToItsOrder_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("accept with a time")
        << OrderChoicePresenter::ACCEPT_WITH_TIME << QVariant(15) << "accept 7 15 ";
    QTest::newRow("reject with a reason")
        << OrderChoicePresenter::REJECT_WITH_REASON << QVariant("Sold out") << "reject 7 0 Sold out";
}

void TestOrderChoice::choiceSendsOnceToItsOrder()
{
    QFETCH(QString, kind);
    QFETCH(QVariant, value);
    QFETCH(QString, expected);
    OrderChoicePresenter choice;
    choice.setOrder(pendingOrder("7"));
    // Binding is once: a second order does not take the choice over.
    choice.setOrder(pendingOrder("8"));
    choice.setKind(kind);
    QVERIFY(choice.isOpen());
    // The spy starts after the pop-up has opened, so the single signal it counts is the closing.
    QSignalSpy open(&choice, &OrderChoicePresenter::openChanged);
    QVERIFY(choice.choose(value));
    QCOMPARE(sent, QStringList { expected });
    QVERIFY(!choice.isOpen());
    QCOMPARE(open.count(), 1);
    QVERIFY(!choice.choose(value));
    QCOMPARE(sent.size(), 1);
}

// A refused value leaves the pop-up open, so another choice can still be made.
void TestOrderChoice::valueOfTheWrongKindSendsNothing()
{
    OrderChoicePresenter choice;
    choice.setOrder(pendingOrder("7"));
    choice.setKind(OrderChoicePresenter::ACCEPT_WITH_TIME);
    QVERIFY(!choice.choose(QStringLiteral("soon")));
    QVERIFY(sent.isEmpty());
    QVERIFY(choice.isOpen());
}

void TestOrderChoice::orderNoLongerNewClosesTheChoice_data()
{
    QTest::addColumn<QString>("status");
    QTest::newRow("answered elsewhere") << "ACCEPTED";
    QTest::newRow("expired") << "REJECTED-TIMEOUT";
}

void TestOrderChoice::orderNoLongerNewClosesTheChoice()
{
    QFETCH(QString, status);
    OrderPresenter *order = pendingOrder("7");
    OrderChoicePresenter choice;
    choice.setOrder(order);
    choice.setKind(OrderChoicePresenter::REJECT_WITH_REASON);
    QSignalSpy open(&choice, &OrderChoicePresenter::openChanged);
    // The expected message must be registered before the status changes, and Qt Test fails the
    // test if it never arrives.
    QTest::ignoreMessage(QtInfoMsg, "Order 7 no longer waits for staff; its RejectWithReason choice closes");
    order->setStatus(status);
    QVERIFY(!choice.isOpen());
    QCOMPARE(open.count(), 1);
    QVERIFY(!choice.choose(QStringLiteral("Sold out")));
    QVERIFY(sent.isEmpty());
}

void TestOrderChoice::orderLeavingTheQueueClosesTheChoice()
{
    OrderPresenter *order = pendingOrder("7");
    OrderChoicePresenter choice;
    choice.setOrder(order);
    choice.setKind(OrderChoicePresenter::ACCEPT_WITH_TIME);
    QSignalSpy open(&choice, &OrderChoicePresenter::openChanged);
    subs.clear();
    // Deleting a child takes it off its parent's list, so resetting owner in cleanup does not
    // delete it again.
    delete order;
    QVERIFY(!choice.isOpen());
    QCOMPARE(open.count(), 1);
    QVERIFY(!choice.choose(5));
}

void TestOrderChoice::choiceForAnOrderThatIsNotNewNeverOpens()
{
    OrderPresenter *order = pendingOrder("7");
    // The status changes before the binding, so this covers an order that was already answered,
    // not one that changes under an open choice.
    order->setStatus(QStringLiteral("ACCEPTED"));
    OrderChoicePresenter choice;
    choice.setOrder(order);
    choice.setKind(OrderChoicePresenter::ACCEPT_WITH_TIME);
    QVERIFY(!choice.isOpen());
    QVERIFY(!choice.choose(5));
    QVERIFY(sent.isEmpty());
}

QTEST_GUILESS_MAIN(TestOrderChoice)
#include "tst_orderchoice.moc"
