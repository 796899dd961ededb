/*
 * Checks the log in the two ways it is fed: as the process's message handler, through Qt's logging
 * categories, and by direct calls to write. The tests judge it by the files it leaves in a
 * temporary directory, and by its in-memory list of recent lines. InstalledLog ties the handler to
 * a scope, so each test that uses it starts with an empty log. An info line may wait in a buffer,
 * so tests flush before reading the file, except where immediate writing is the point. Logging
 * rules are global to the process and outlive a test that changes them.
 */
#include "CountingSoundPlayer.h"
#include "Logging.h"
#include "MessageLog.h"
#include "TestPlatform.h"
#include "control/TabletAppController.h"
#include "model/AppModel.h"
#include "settings/VendorSettings.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

namespace {

// Gives an empty string when the file cannot be opened, so a missing log looks like an empty one
// and fails the checks for expected lines.
QString readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// A log installed as the process's handler for the test's lifetime.
struct InstalledLog
{
    InstalledLog()
        : log(dir.path() + QStringLiteral("/logs"))
    {
        MessageLog::install(&log);
    }
    // A destructor's body runs before the members are destroyed, so the handler is detached while
    // log still exists.
    ~InstalledLog() { MessageLog::install(nullptr); }
    // Reads the newest file only. With no file yet, value(0) is an empty path and the result an
    // empty string.
    QString text() const { return readAll(log.files().value(0)); }

    // Must stay above log: its path is used to construct log, and reverse destruction closes the
    // log before the directory is removed.
    QTemporaryDir dir;
    MessageLog log;
};

// Groups are time, level, category and message. The time takes 24 characters and a space follows,
// so the level starts at offset 25.
const QRegularExpression LINE(QStringLiteral(
    R"(^(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z) (debug|info|warning|critical) ([\w.]+): (.*)$)"));

} // namespace

class TestMessageLog : public QObject
{
    Q_OBJECT
private slots:
    void lineCarriesTimeLevelAndCategory_data();
    void lineCarriesTimeLevelAndCategory();
    void debugDetailAndBodiesAreOffByDefault();
    void warningsAreOnDiskAtOnce();
    void rotatesAtItsCapKeepingFiveFiles();
    void linesFromManyThreadsStayWhole();
    void noSecretInTheFileAfterSignInSaveAndSignOut();
};

void TestMessageLog::lineCarriesTimeLevelAndCategory_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("expected");
    QTest::newRow("info") << int(QtInfoMsg) << "info corvella.service: Signed in";
    QTest::newRow("warning") << int(QtWarningMsg) << "warning corvella.service: Signed in";
}

void TestMessageLog::lineCarriesTimeLevelAndCategory()
{
    QFETCH(int, level);
    QFETCH(QString, expected);
    InstalledLog f;
    // A millisecond of slack on each side keeps rounding of the stamp from putting it outside the
    // interval.
    const QDateTime before = QDateTime::currentDateTimeUtc().addMSecs(-1);
    if (level == QtInfoMsg)
        qCInfo(lcService) << "Signed in";
    else
        qCWarning(lcService) << "Signed in";
    const QDateTime after = QDateTime::currentDateTimeUtc().addMSecs(1);
    f.log.flush();

    const QStringList lines = f.text().split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 1);
    const QRegularExpressionMatch m = LINE.match(lines.first());
    QVERIFY2(m.hasMatch(), qPrintable(lines.first()));
    // Cutting at the level drops the varying time, so the rest can be compared exactly, including
    // the separators.
    QCOMPARE(lines.first().mid(m.capturedStart(2)), expected);
    const QDateTime stamp = QDateTime::fromString(m.captured(1), Qt::ISODateWithMs);
    QVERIFY(stamp >= before && stamp <= after);
    // The lines kept in memory are the same text as those in the file, without the line end.
    QCOMPARE(f.log.recentLines(), lines);
}

void TestMessageLog::debugDetailAndBodiesAreOffByDefault()
{
    // This suite runs with Qt's own rules: what a counter's log holds.
    InstalledLog f;
    qCDebug(lcOrders) << "new order status: PENDING";
    qCDebug(lcServiceBodies) << "\tserver response: {\"customer_name\":\"Sam\"}";
    // This line is the control: without it, an empty file would pass both checks for absence.
    qCInfo(lcOrders) << "Added Order 7";
    f.log.flush();
    const QString text = f.text();
    QVERIFY(text.contains(QStringLiteral("Added Order 7")));
    QVERIFY(!text.contains(QStringLiteral("new order status")));
    QVERIFY(!text.contains(QStringLiteral("Sam")));
}

void TestMessageLog::warningsAreOnDiskAtOnce()
{
    InstalledLog f;
    // No flush follows here, since the warning itself has to push this earlier line to disk.
    qCInfo(lcDocket) << "buffered";
    qCWarning(lcDocket) << "Docket not written";
    // Read by another handle, as after a crash: the warning, and all before it, are there.
    const QString text = f.text();
    QVERIFY(text.contains(QStringLiteral("buffered")));
    QVERIFY(text.contains(QStringLiteral("warning corvella.docket: Docket not written")));
}

void TestMessageLog::rotatesAtItsCapKeepingFiveFiles()
{
    QTemporaryDir dir;
    // This log is not installed as the handler. Calling write directly keeps category rules and
    // other messages out of the size arithmetic.
    MessageLog log(dir.path());
    const QString filler(1000, u'x');
    // Seven files' worth: the two oldest must go.
    const int lines = int(7 * MessageLog::MAX_FILE_SIZE / 1000);
    for (int i = 0; i < lines; ++i)
        log.write(QtInfoMsg, "corvella.orders", QString::number(i) + u' ' + filler);
    log.flush();

    const QStringList files = log.files();
    QCOMPARE(files.size(), MessageLog::FILES_KEPT);
    // Lists the directory itself, so that older files must really be deleted, not just left out of
    // files().
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), MessageLog::FILES_KEPT);
    for (const QString &file : files) {
        const qint64 size = QFileInfo(file).size();
        QVERIFY2(size <= MessageLog::MAX_FILE_SIZE, qPrintable(file));
        // A line here is 1049 bytes plus the digits of its number: 47 up to the message, a space,
        // 1000 of filler and the line end. A file closed because the next line did not fit is
        // therefore less than 1100 short of the cap.
        if (file != files.first()) // a rotated file is full up to one line
            QVERIFY2(size > MessageLog::MAX_FILE_SIZE - 1100, qPrintable(file));
    }
    // Newest first, no line lost between files, and the oldest lines gone.
    const QStringList newest = readAll(files.first()).split(u'\n', Qt::SkipEmptyParts);
    QVERIFY(newest.last().contains(QStringLiteral(" corvella.orders: %1 ").arg(lines - 1)));
    const QStringList previous = readAll(files.at(1)).split(u'\n', Qt::SkipEmptyParts);
    // Split at spaces, field 0 is the time, 1 the level, 2 the category with its colon and 3 the
    // number written by the loop.
    const int lastOfPrevious = previous.last().section(u' ', 3, 3).toInt();
    QCOMPARE(newest.first().section(u' ', 3, 3).toInt(), lastOfPrevious + 1);
    QVERIFY(!readAll(files.last()).contains(QStringLiteral(" corvella.orders: 0 ")));
    QCOMPARE(log.recentLines().size(), MessageLog::RECENT_LINES_KEPT);
}

void TestMessageLog::linesFromManyThreadsStayWhole()
{
    InstalledLog f;
    constexpr int threads = 4;
    constexpr int perThread = 300;
    QList<QThread *> workers;
    for (int t = 0; t < threads; ++t) {
        // t is captured by value because the loop variable changes while the thread runs.
        workers << QThread::create([t] {
            for (int i = 0; i < perThread; ++i)
                qCInfo(lcPlatform).noquote() << QStringLiteral("thread %1 line %2 %3")
                                                    .arg(t)
                                                    .arg(i)
                                                    .arg(QString(200, QChar(u'a' + t)));
        });
        workers.last()->start();
    }
    // Each thread must have ended before its QThread is deleted, and before the flush, or late
    // lines would be missing from the count.
    for (QThread *w : workers) {
        w->wait();
        delete w;
    }
    f.log.flush();
    const QStringList lines = f.text().split(u'\n', Qt::SkipEmptyParts);
    // text() reads one file, so the 1200 lines must fit without a rotation for this to hold.
    QCOMPARE(lines.size(), threads * perThread);
    // The back-reference demands 200 copies of one letter, so a line with another thread's text
    // spliced in does not match.
    const QRegularExpression whole(QStringLiteral(R"(: thread (\d) line \d+ ([a-d])\2{199}$)"));
    for (const QString &line : lines) {
        const QRegularExpressionMatch m = whole.match(line);
        // The letter must also belong to the thread named in the line: thread 2 writes only c.
        QVERIFY2(
            m.hasMatch() && QChar(u'a' + m.captured(1).toInt()) == m.captured(2).at(0), qPrintable(line));
    }
}

void TestMessageLog::noSecretInTheFileAfterSignInSaveAndSignOut()
{
    // Every category at every level, bodies included: nothing the log can hold may leak.
    QLoggingCategory::setFilterRules(QStringLiteral("corvella.*.debug=true"));
    const QString user = QStringLiteral("owner@cafe.example");
    const QString password = QStringLiteral("s3cret-Pässword");
    {
        // Built before the platform and the model, so their own messages are captured too.
        InstalledLog f;
        TestPlatform p;
        CountingSoundPlayer sound;
        SoundPlayer::setInstance(&sound);
        // Drops any earlier model, so that getInstance builds one on this test's platform and
        // sound player.
        AppModel::destroyInstance();
        TabletAppController *controller = AppModel::getInstance()->appController();
        const QJsonObject order { { "so_id", "1001" }, { "customer_name", "Sam" }, { "status", "PENDING" },
            { "age", 5 }, { "items", QJsonArray {} } };
        const QByteArray menu = QJsonDocument(
            QJsonObject { { "vendor_id", "57" }, { "is_open", "true" }, { "order", QJsonArray { order } } })
                                    .toJson(QJsonDocument::Compact);
        p.transport.setResponder([&](ScriptedHttpTransport::Transfer &t) {
            if (t.request.url.path().startsWith(QStringLiteral("/1.0/orders/menu")))
                return t.respond(200, menu);
            // Any other request gets the wait-time answer, so no transfer is left hanging.
            t.respond(200, R"({"waittime": 15})");
        });
        controller->initService(user, password);
        controller->startService();
        // Runs what is already due without moving virtual time, which is enough for sign-in to
        // finish.
        p.scheduler.advance(0);
        QVERIFY(controller->loggedIn());
        VendorSettings *settings = VendorSettings::shared();
        settings->setUserName(user);
        settings->setPassword(password);
        QVERIFY(VendorSettings::save());
        controller->stopService();
        AppModel::destroyInstance();
        // The player is a local of this block, so it is unset before it goes out of scope, and
        // after the model that could use it.
        SoundPlayer::setInstance(nullptr);

        f.log.flush();
        const QString text = f.text();
        // These two lines prove that the session was logged. Without them the absence checks below
        // would mean nothing.
        QVERIFY(text.contains(QStringLiteral("info corvella.service: Signed in")));
        QVERIFY(text.contains(QStringLiteral("info corvella.service: Stopping service...")));
        // HTTP Basic authentication sends user:password in base64, which a search for the plain
        // password would not find. The ä makes the UTF-8 step matter, as another encoding gives a
        // different token.
        const QString basic = QString::fromLatin1((user + u':' + password).toUtf8().toBase64());
        QVERIFY(!text.contains(password));
        QVERIFY(!text.contains(basic));
        QVERIFY(!text.contains(QStringLiteral("Authorization"), Qt::CaseInsensitive));
    }
    // Puts the process-wide rules back, so that body logging does not stay on for code that runs
    // later.
    QLoggingCategory::setFilterRules(QString());
}

QTEST_GUILESS_MAIN(TestMessageLog)
#include "tst_messagelog.moc"
