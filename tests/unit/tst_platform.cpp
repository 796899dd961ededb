/*
 * Checks the base layer that the rest of the program runs on: timers and clock, event dispatcher,
 * observable fields, the lock on a settings folder and the making of new files. The tests share no
 * state; each builds what it needs. The timer tests move time by hand with advance(), which fires
 * what falls due on the way and sets what Clock::now() returns, so they take no real time. The
 * lock and file tests work on real files in temporary folders.
 */
#include "Clock.h"
#include "EventDispatcher.h"
#include "InstanceLock.h"
#include "ObservableProperty.h"
#include "RegularFile.h"
#include "TestFiles.h"
#include "TestPlatform.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

// Takes eventDispatched in a slot, for the connections made by text or meta method.
class EventReceiver : public QObject
{
    Q_OBJECT
public slots:
    void take(const QString &type, const QVariantMap &) { seen.append(type); }

public:
    QStringList seen;
};

class TestPlatformLayer : public QObject
{
    Q_OBJECT
private slots:
    void virtualTimersFireInOrderAtTheirTimes();
    void repeatCountEndsTheTimer();
    void changedDelayAppliesFromTheNextTick();
    void clockIs64Bit();
    void listenersMayUnsubscribeDuringDispatch();
    void observableAnnouncesOnlyChanges();
    void eventsReachQtConnectionsMadeAnyWay_data();
    void eventsReachQtConnectionsMadeAnyWay();
    void oneHolderPerSettingsFolder();
    void newFileIsMadeOnlyWhereNothingIs_data();
    void newFileIsMadeOnlyWhereNothingIs();
};

void TestPlatformLayer::virtualTimersFireInOrderAtTheirTimes()
{
    TestPlatform p;
    // The slow timer is made and started first, so the expected order can only come from the due
    // times.
    std::unique_ptr<Timer> slow(p.scheduler.createTimer(1000, 0, nullptr));
    std::unique_ptr<Timer> fast(p.scheduler.createTimer(300, 0, nullptr));
    QList<QPair<QString, qint64>> fired;
    // Each tick notes the clock as it reads at that moment, which shows that time moves tick by
    // tick and doesn't jump to the end of the advance.
    connect(slow.get(), &Timer::timer, [&] { fired.append({ "slow", Clock::now() }); });
    connect(fast.get(), &Timer::timer, [&] { fired.append({ "fast", Clock::now() }); });
    slow->start();
    fast->start();
    // The fast timer fires at 300, 600 and 900. Its next tick would be at 1200, past the end,
    // while the slow one fires exactly on the last millisecond.
    p.scheduler.advance(1000);
    const QList<QPair<QString, qint64>> expected { { "fast", 300 }, { "fast", 600 }, { "fast", 900 },
        { "slow", 1000 } };
    QCOMPARE(fired, expected);
    QCOMPARE(Clock::now(), 1000);
}

void TestPlatformLayer::repeatCountEndsTheTimer()
{
    TestPlatform p;
    // The second argument is the number of ticks. The tests that pass 0 get a timer that goes on
    // without end.
    std::unique_ptr<Timer> t(p.scheduler.createTimer(1000, 10, nullptr));
    QSignalSpy ticks(t.get(), &Timer::timer);
    QSignalSpy complete(t.get(), &Timer::timerComplete);
    t->start();
    // One millisecond short of the tenth tick: nine have fired and the timer isn't complete.
    p.scheduler.advance(9999);
    QCOMPARE(ticks.count(), 9);
    QCOMPARE(complete.count(), 0);
    p.scheduler.advance(1);
    QCOMPARE(complete.count(), 1);
    QVERIFY(!t->running());
    // A completed timer has stopped, so further time adds no tick to the ten.
    p.scheduler.advance(5000);
    QCOMPARE(ticks.count(), 10);
    // After a reset the timer has its full count again: ten more ticks lead to a second
    // completion.
    t->reset();
    t->start();
    p.scheduler.advance(10000);
    QCOMPARE(complete.count(), 2);
}

void TestPlatformLayer::changedDelayAppliesFromTheNextTick()
{
    TestPlatform p;
    std::unique_ptr<Timer> t(p.scheduler.createTimer(10000, 0, nullptr));
    QList<qint64> at;
    connect(t.get(), &Timer::timer, [&] {
        at.append(Clock::now());
        // Changed from inside the tick itself, at which point the next wait must already use the
        // new delay: 10000, then 10000 + 60000 = 70000, then 130000.
        t->setDelay(60000);
    });
    t->start();
    p.scheduler.advance(130000);
    QCOMPARE(at, (QList<qint64> { 10000, 70000, 130000 }));
}

void TestPlatformLayer::clockIs64Bit()
{
    TestPlatform p;
    // 2147483653, just past the largest signed 32-bit number. A time cut to 32 bits anywhere on
    // the way would go wrong here.
    p.scheduler.setNow((qint64(1) << 31) + 5);
    std::unique_ptr<Timer> t(p.scheduler.createTimer(100, 1, nullptr));
    QSignalSpy complete(t.get(), &Timer::timerComplete);
    t->start();
    p.scheduler.advance(100);
    QCOMPARE(complete.count(), 1);
    QCOMPARE(Clock::now(), (qint64(1) << 31) + 105);
}

void TestPlatformLayer::listenersMayUnsubscribeDuringDispatch()
{
    EventDispatcher d;
    QStringList calls;
    // Declared ahead of the listener that captures it by reference. It gets its real value below,
    // before anything is dispatched.
    EventDispatcher::Handle second = 0;
    d.addEventListener("x", [&](const Event &) {
        calls << "first";
        d.removeEventListener(second);
        d.addEventListener("x", [&](const Event &) { calls << "added"; });
    });
    second = d.addEventListener("x", [&](const Event &) { calls << "second"; });
    d.dispatchEvent(Event("x"));
    // The second listener was there when the dispatch began but is removed before its turn, so it
    // isn't called. The one added meanwhile isn't called in this round either.
    QCOMPARE(calls, QStringList { "first" });
    calls.clear();
    d.dispatchEvent(Event("y"));
    QVERIFY(calls.isEmpty());
    // The first listener and the one it added remain.
    QVERIFY(d.hasEventListener("x"));
    QVERIFY(!d.hasEventListener("y"));
}

void TestPlatformLayer::observableAnnouncesOnlyChanges()
{
    EventDispatcher d;
    QString field;
    int notified = 0;
    QList<QVariantList> changes;
    d.addEventListener(PropertyChangeEvent::PROPERTY_CHANGE, [&](const Event &e) {
        const auto *c = e.as<PropertyChangeEvent>();
        changes.append({ c->property, c->oldValue, c->newValue });
    });
    setObservable(&d, "status", field, QStringLiteral("PENDING"), [&] { ++notified; });
    // The field already holds this value, so neither the callback nor the event may come a second
    // time.
    setObservable(&d, "status", field, QStringLiteral("PENDING"), [&] { ++notified; });
    QCOMPARE(notified, 1);
    QCOMPARE(changes.size(), 1);
    // The event carries the property's name, the value before and the value after. The field was
    // still a null string before the first call.
    QCOMPARE(changes[0], (QVariantList { "status", QString(), "PENDING" }));
}

void TestPlatformLayer::eventsReachQtConnectionsMadeAnyWay_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("member function pointer") << "pointer";
    QTest::newRow("signature text") << "text";
    QTest::newRow("meta method") << "method";
}

// QML connects by meta method, C++ code by member pointer or text: a dispatcher that nobody
// listened to before must see each of them, and see them go.
void TestPlatformLayer::eventsReachQtConnectionsMadeAnyWay()
{
    QFETCH(QString, way);
    EventDispatcher d;
    QVERIFY(!d.isListenedTo("x"));
    auto receiver = std::make_unique<EventReceiver>();
    // Makes the same connection each time it is called, since it is needed again after the
    // disconnect below.
    auto connectReceiver = [&] {
        if (way == "pointer")
            return QObject::connect(
                &d, &EventDispatcher::eventDispatched, receiver.get(), &EventReceiver::take);
        // Qt drops const and the reference when it compares signatures, so this text matches the
        // slot although its parameters are const references.
        if (way == "text")
            return QObject::connect(&d, SIGNAL(eventDispatched(QString, QVariantMap)), receiver.get(),
                SLOT(take(QString, QVariantMap)));
        // The lookup by name takes the signature in Qt's normalised form, without a space after
        // the comma. Written otherwise it would give no index.
        const QMetaObject *meta = receiver->metaObject();
        return QObject::connect(&d, QMetaMethod::fromSignal(&EventDispatcher::eventDispatched),
            receiver.get(), meta->method(meta->indexOfSlot("take(QString,QVariantMap)")));
    };
    const QMetaObject::Connection connection = connectReceiver();
    QVERIFY(connection);
    QVERIFY(d.isListenedTo("x"));
    d.dispatchEvent(Event("x"));
    QCOMPARE(receiver->seen, QStringList { "x" });

    QObject::disconnect(connection);
    QVERIFY(!d.isListenedTo("x"));
    // A connection also ends with its receiver.
    QVERIFY(connectReceiver());
    QVERIFY(d.isListenedTo("x"));
    receiver.reset();
    QVERIFY(!d.isListenedTo("x"));
}

void TestPlatformLayer::oneHolderPerSettingsFolder()
{
    QTemporaryDir folder;
    // Asking about a folder that nobody has locked yet says it is free.
    QVERIFY(!InstanceLock::isHeldElsewhere(folder.path()));
    {
        InstanceLock client(folder.path());
        QVERIFY(client.tryAcquire());
        // Asking again is harmless for the one who already holds the lock.
        QVERIFY(client.tryAcquire());
        // A second object is refused even within the same process: the lock belongs to the object,
        // not to the process as a whole.
        InstanceLock second(folder.path());
        QVERIFY(!second.tryAcquire());
        QVERIFY(InstanceLock::isHeldElsewhere(folder.path()));
    }
    // Released with its holder: the next client takes it.
    QVERIFY(!InstanceLock::isHeldElsewhere(folder.path()));
    {
        InstanceLock next(folder.path());
        QVERIFY(next.tryAcquire());
    }
    // A holder that died left its file, but the lock ended with it.
    QFile left(InstanceLock::lockFilePath(folder.path()));
    QVERIFY(left.open(QIODevice::WriteOnly));
    // Longer than the process id that replaces it, so any old text left behind would show in the
    // comparison at the end.
    left.write("2147483646\nsomething else\n");
    left.close();
    InstanceLock takeover(folder.path());
    QVERIFY(takeover.tryAcquire());
    // The file is read back below while the lock is still held, so its content has to be written
    // out first.
    takeover.sync();
    QVERIFY(InstanceLock::isHeldElsewhere(folder.path()));
    QVERIFY(left.open(QIODevice::ReadOnly));
    // Exactly the new holder's process id and a line end, with nothing of the earlier text.
    QCOMPARE(left.readAll(), QByteArray::number(QCoreApplication::applicationPid()) + '\n');
}

void TestPlatformLayer::newFileIsMadeOnlyWhereNothingIs_data()
{
    QTest::addColumn<QString>("there"); // what stands at the name before
    QTest::addColumn<QString>("reason"); // empty: made
    QTest::newRow("nothing") << ""
                             << "";
    QTest::newRow("a file") << "file"
                            << "a file of that name is there already";
    QTest::newRow("a link to a file") << "link"
                                      << "a file of that name is there already";
    // The hard case: a check that follows the link finds nothing there, and an open that follows
    // it would make the target file.
    QTest::newRow("a link to nothing yet") << "dangling"
                                           << "a file of that name is there already";
}

void TestPlatformLayer::newFileIsMadeOnlyWhereNothingIs()
{
    QFETCH(QString, there);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath("archive.tar.gz");
    const QString target = dir.filePath("target");
    if (there == "file" || there == "link") {
        // For a link the content goes into its target, and the link itself is put at the path
        // below.
        QFile planted(there == "file" ? path : target);
        QVERIFY(planted.open(QIODevice::WriteOnly));
        planted.write("planted");
    }
    if (there == "link" || there == "dangling")
        QVERIFY(QFile::link(target, path));

    // Private whatever the process's umask says.
    const mode_t previous = ::umask(0);
    QString error;
    const int fd = RegularFile::createNew(path, &error);
    ::umask(previous);
    // The descriptor belongs to the caller once it is handed out.
    if (fd >= 0)
        ::close(fd);
    if (reason.isEmpty()) {
        QVERIFY2(fd >= 0, qPrintable(error));
        // An empty list means nothing at the path is open to others.
        QCOMPARE(notPrivateUnder(path), QStringList());
        QCOMPARE(QFileInfo(path).size(), 0);
        return;
    }
    QCOMPARE(fd, -1);
    QCOMPARE(error, reason);
    // Nothing written through the link, nothing replaced.
    QCOMPARE(fileBytes(there == "file" ? path : target),
        there == "dangling" ? QByteArray() : QByteArray("planted"));
    // The target exists only where the test itself planted it. For the link to nothing, its
    // absence shows that no file was made through the link.
    QCOMPARE(QFileInfo::exists(target), there == "link");
}

QTEST_GUILESS_MAIN(TestPlatformLayer)
#include "tst_platform.moc"
