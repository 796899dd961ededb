/*
 * Plays named queue events into an OrderWindowPolicy and checks how the window is moved in reply.
 * The first two tests use a recorder that counts the times it is brought forward, released and
 * sent back; the last one puts QtWindowControl on a real QWindow and looks at its state. Each test
 * makes its TestPlatform before it loads the settings, and the policy reaches the window through
 * the instance set on WindowControl, so that has to be set before events are played.
 */
#include "RecordingWindowControl.h"
#include "TestPlatform.h"
#include "control/OrderWindowPolicy.h"
#include "settings/VendorSettings.h"

#include <QTest>
#include <QWindow>

// The orders screen's window moves, driven by the events it passes on: "new" (new orders
// wait), "answered" (the last waiting order answered), "answered, more wait", "serviced".
class TestOrderWindowPolicy : public QObject
{
    Q_OBJECT
private slots:
    void init() { WindowControl::setInstance(&_window); }
    void cleanup()
    {
        WindowControl::setInstance(nullptr);
        _window.reset();
        // Set back by hand because a row of moves() turns it off, and the recorder is shared by
        // all rows.
        _window.desktop = true;
    }
    void moves_data();
    void moves();
    void settingsAreReadAtEachEvent();
    void fullScreenWindowIsNeverMinimised_data();
    void fullScreenWindowIsNeverMinimised();

private:
    // Turns each name into one call on the policy, in list order. The flag of orderAnswered() says
    // whether other orders still wait. A name it doesn't know fails the test instead of being
    // skipped, so a typing error in a row can't pass unnoticed.
    static void play(OrderWindowPolicy &policy, const QStringList &events)
    {
        for (const QString &e : events) {
            if (e == QLatin1String("new"))
                policy.newOrdersWaiting();
            else if (e == QLatin1String("answered"))
                policy.orderAnswered(false);
            else if (e == QLatin1String("answered, more wait"))
                policy.orderAnswered(true);
            else if (e == QLatin1String("serviced"))
                policy.allOrdersServiced();
            else
                QFAIL(qPrintable(QStringLiteral("unknown event %1").arg(e)));
        }
    }

    RecordingWindowControl _window;
};

void TestOrderWindowPolicy::moves_data()
{
    // The first two columns are the vendor's settings and the third says whether there is a window
    // to move. Then come the events, the expected number of each move, and whether the window ends
    // up held in front.
    QTest::addColumn<bool>("front");
    QTest::addColumn<bool>("back");
    QTest::addColumn<bool>("desktop");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<int>("fronts");
    QTest::addColumn<int>("releases");
    QTest::addColumn<int>("backs");
    QTest::addColumn<bool>("inFront");

    // One full round: orders arrive, one is answered while another waits, the last is answered,
    // and all are served.
    const QStringList wave { "new", "answered, more wait", "answered", "serviced" };
    QTest::newRow("both off: the window stays put") << false << false << true << wave << 0 << 0 << 0 << false;
    // With no minimising, the answers change nothing, and the single release comes from
    // "serviced".
    QTest::newRow("front only: kept in front until all are served, then let go")
        << true << false << true << wave << 1 << 1 << 0 << false;
    QTest::newRow("back only: minimised once the last is answered, not again when served")
        << false << true << true << wave << 0 << 0 << 1 << false;
    // No release is counted: minimising at the last answer already ended the hold, which leaves
    // "serviced" nothing to do.
    QTest::newRow("both: forward, then minimised after the last answer")
        << true << true << true << wave << 1 << 0 << 1 << false;
    QTest::newRow("no desktop window: nothing moves")
        << true << true << false << wave << 0 << 0 << 0 << false;
    // The script stops with an order still waiting, so the window is still held in front at the
    // end.
    QTest::newRow("answers while others wait keep the window")
        << true << true << true << QStringList { "new", "answered, more wait" } << 1 << 0 << 0 << true;
    QTest::newRow("each wave of new orders brings it forward again")
        << true << true << true << QStringList { "new", "answered", "new", "answered" } << 2 << 0 << 2
        << false;
    // No answer has minimised the window here, so "serviced" has to do both, and each is counted
    // once.
    QTest::newRow("served without an answer here (expired): let go and minimised")
        << true << true << true << QStringList { "new", "serviced" } << 1 << 1 << 1 << false;
}

void TestOrderWindowPolicy::moves()
{
    QFETCH(bool, front);
    QFETCH(bool, back);
    QFETCH(bool, desktop);
    QFETCH(QStringList, events);
    TestPlatform platform;
    VendorSettings *settings = VendorSettings::loadOrCreate();
    QVERIFY(settings);
    settings->setBringToFrontOnNewOrders(front);
    settings->setSendToBackOnOrderAcceptReject(back);
    _window.desktop = desktop;

    OrderWindowPolicy policy;
    play(policy, events);
    QTEST(_window.fronts, "fronts");
    QTEST(_window.releases, "releases");
    QTEST(_window.backs, "backs");
    QTEST(policy.windowInFront(), "inFront");
    // The policy's own idea of the window has to agree with what the window was last told.
    QCOMPARE(_window.keptInFront, policy.windowInFront());
}

void TestOrderWindowPolicy::settingsAreReadAtEachEvent()
{
    TestPlatform platform;
    VendorSettings *settings = VendorSettings::loadOrCreate();
    QVERIFY(settings);
    settings->setBringToFrontOnNewOrders(false);
    settings->setSendToBackOnOrderAcceptReject(false);
    // The same policy object is used to the end. It was made with both settings off, so the moves
    // further down can only come from settings read again at the event.
    OrderWindowPolicy policy;

    play(policy, { "new", "answered" });
    QCOMPARE(_window.fronts, 0);
    QCOMPARE(_window.backs, 0);

    settings->setBringToFrontOnNewOrders(true);
    settings->setSendToBackOnOrderAcceptReject(true);
    // Played one event at a time so that the state between the two can be checked.
    play(policy, { "new" });
    QCOMPARE(_window.fronts, 1);
    QVERIFY(policy.windowInFront());
    play(policy, { "answered" });
    QCOMPARE(_window.backs, 1);
    QVERIFY(policy.windowSentBack());
    QVERIFY(_window.minimised);
}

void TestOrderWindowPolicy::fullScreenWindowIsNeverMinimised_data()
{
    QTest::addColumn<QStringList>("events");
    QTest::newRow("the last new order accepted") << QStringList { "new", "answered" };
    QTest::newRow("served without an answer here") << QStringList { "new", "serviced" };
}

// The real window: a kiosk's full-screen window is all there is on the screen, so answering
// the last new order lets go of it but leaves it full screen, where a window on a desktop
// is minimised.
void TestOrderWindowPolicy::fullScreenWindowIsNeverMinimised()
{
    QFETCH(QStringList, events);
    TestPlatform platform;
    // Nothing sets this here: the test relies on it being on in fresh settings, without which
    // neither window would be minimised. It stops at once if that no longer holds.
    QVERIFY(VendorSettings::loadOrCreate()->sendToBackOnOrderAcceptReject());
    // The second pass, with an ordinary window, shows that the same events do minimise when the
    // window isn't full screen.
    for (const bool fullScreen : { true, false }) {
        // Declared before the control, which keeps a pointer to it, so it is destroyed after the
        // control.
        QWindow window;
        if (fullScreen)
            window.showFullScreen();
        else
            window.show();
        QtWindowControl control;
        control.setWindow(&window);
        WindowControl::setInstance(&control);
        OrderWindowPolicy policy;
        play(policy, events);
        QCOMPARE(window.windowStates().testFlag(Qt::WindowFullScreen), fullScreen);
        QCOMPARE(window.windowStates().testFlag(Qt::WindowMinimized), !fullScreen);
        // Both kinds of window must be let go of, whether or not they were minimised.
        QVERIFY(!window.flags().testFlag(Qt::WindowStaysOnTopHint));
        // The control ends with this pass, so the recorder takes its place before the pointer to
        // it would go stale.
        WindowControl::setInstance(&_window);
    }
}

// Real windows need a GUI application object, which the guiless main does not make.
QTEST_MAIN(TestOrderWindowPolicy)
#include "tst_orderwindowpolicy.moc"
