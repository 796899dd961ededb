/*
 * Runs the settings tool as a separate process on a fresh temporary folder in each test, then
 * judges it by exit code, by output and by the bytes it left on disk. Some tests also load the
 * same folder through the settings classes in this process, to show that what the tool wrote is
 * what a client reads. The exit codes expected are 0 for success, 1 when the password cannot be
 * stored, 2 for a bad assignment and 3 while a client holds the folder's lock. Where a change is
 * refused, the tests also look for traces of it in the folder.
 */
#include "InstanceLock.h"
#include "MemorySecureStore.h"
#include "PersistenceService.h"
#include "TestFiles.h"
#include "ToolRun.h"
#include "settings/SettingsProvisioning.h"
#include "settings/VendorSettings.h"

#include <QDirIterator>
#include <QFile>
#include <QProcessEnvironment>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

ToolRun config(const QStringList &arguments, const QByteArray &input = {},
    const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    // TOOL_EXECUTABLE has to be defined by the build as a string literal, because QStringLiteral
    // accepts nothing else.
    return runTool(QStringLiteral(TOOL_EXECUTABLE), arguments, input, env);
}

// Every byte under a folder, to show that a secret is in none of its files.
QByteArray everyFileIn(const QString &folder)
{
    // Contents are joined without names or separators, so a result is useful for searching or for
    // comparing one folder with itself before and after a run. An empty folder gives an empty
    // array.
    QByteArray all;
    for (QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();)
        all += fileBytes(it.next());
    return all;
}

// The record as the client reads it from that folder, with a secure store that has nothing.
struct ClientView
{
    // The order matters: the empty store is installed before shared() is asked for the settings,
    // so a password lookup cannot reach the user's real keyring, and the type is registered before
    // it is requested.
    explicit ClientView(const QString &folder)
        : persistence(folder)
    {
        SecureStore::setInstance(&store);
        VendorSettings::registerType(&persistence);
        settings = VendorSettings::shared(&persistence);
    }
    // The instance pointer is global to the process. It is cleared here, before the members are
    // destroyed, so nothing later can follow it to a dead store.
    ~ClientView() { SecureStore::setInstance(nullptr); }
    QString value(const QString &field) const { return SettingsProvisioning(settings).valueText(field); }

    MemorySecureStore store;
    SettingsPersistenceService persistence;
    VendorSettings *settings = nullptr;
};

} // namespace

// Qt Test calls a slot ending in _data to fill a table, then runs the slot of the same name once
// per row. Those rows therefore do not share a folder or any stored settings.
class TestVendorConfig : public QObject
{
    Q_OBJECT
private slots:
    void listsEveryFieldWithThePasswordHidden();
    void everyFieldRoundTrips_data();
    void everyFieldRoundTrips();
    void mistakesChangeNothing_data();
    void mistakesChangeNothing();
    void passwordGoesOnlyToTheSecureStore();
    void withoutASessionBusThePasswordIsNotStored();
    void refusedWhileAClientRuns();
    void settingsAreTheUsersAlone();
};

void TestVendorConfig::listsEveryFieldWithThePasswordHidden()
{
    QTemporaryDir dir;
    const ToolRun run = config({ "--config-dir", dir.path() });
    QCOMPARE(run.exitCode, 0);
    QStringList names;
    // Lines starting with # are remarks, not fields. The name is whatever stands before the first
    // equals sign, so "orderSoundInterval=10000" yields "orderSoundInterval".
    for (const QString &line : run.out.split(u'\n', Qt::SkipEmptyParts)) {
        if (!line.startsWith(u'#'))
            names << line.section(u'=', 0, 0);
    }
    QCOMPARE(names, SettingsProvisioning::fieldNames());
    // The fixed count makes adding or removing a field fail here, a prompt to update the
    // round-trip table too: its 27 rows plus the password make 28.
    QCOMPARE(names.size(), 28);
    // The newlines on both sides pin the whole line, so a longer field name ending in "password"
    // or a longer value would not match.
    QVERIFY(run.out.contains(QStringLiteral("\npassword=not set\n")));
    QVERIFY(run.out.contains(QStringLiteral("\norderSoundInterval=10000\n")));
    QVERIFY2(!QFile::exists(dir.filePath("corvella-vendor.ini")), "looking stores nothing");
}

void TestVendorConfig::everyFieldRoundTrips_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("listed");
    // Leaving out the third argument gives a null QString, meaning the tool should list the value
    // exactly as it was given.
    const auto row = [](const char *field, const QString &value, const QString &listed = QString()) {
        QTest::newRow(field) << field << value << (listed.isNull() ? value : listed);
    };
    row("userName", "owner@cafe.example");
    row("appVersion", "0.9.1");
    // An untouched folder lists 10000, so reading back 15000 proves the value was stored and is
    // not the default.
    row("orderSoundInterval", "15000");
    row("posIntegrationMode", "1");
    row("posIntegrationOutputDir", "/srv/dockets");
    row("bringToFrontOnNewOrders", "false");
    row("sendToBackOnOrderAcceptReject", "false");
    row("vendorId", "57");
    row("popupOnNewOrderMode", "2");
    row("popupOnAcceptOrderMode", "2");
    row("popupOnRejectOrderMode", "0");
    row("globalWaitTimeMins", "25");
    row("autoSignIn", "true");
    row("doAutoSignIn", "true");
    row("showReadyButton", "false");
    // The value holds an equals sign and spaces of its own, so the assignment must be split at the
    // first equals sign only, with the rest kept untouched.
    row("posIntegrationReceiptTemplateFilename", "docket = kitchen.xml");
    // Presets come back sorted and without spaces: 15, 5, 10 is listed as 5, 10, 15.
    row("presetWaitTimes", "[15, 5,10]", "[5,10,15]");
    row("rejectReasons", R"(["Sold out","Closing, sorry"])");
    row("keepScreenOn", "false");
    row("fullscreen", "true");
    row("printerAddress", "tcp://printer.cafe.lan:9101");
    row("printerPaperWidth", "58");
    row("printerCopies", "2");
    row("printerCut", "false");
    row("printerCodePage", "16");
    row("doneGraceMinutes", "12");
    row("alertVolume", "0");
}

void TestVendorConfig::everyFieldRoundTrips()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, listed);
    QTemporaryDir dir;
    const ToolRun run = config({ "--config-dir", dir.path(), "--set", field + u'=' + value });
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out.contains(u'\n' + field + u'=' + listed + u'\n'), qPrintable(run.out));

    // Reads the folder afresh in this process, so the value must have reached the disk and not
    // just the tool's own output.
    ClientView client(dir.path());
    QVERIFY(client.settings);
    QCOMPARE(client.value(field), listed);
    // The client sees presets as maps with a label, not bare numbers. After sorting, the first is
    // 5, hence "5 minutes".
    if (field == QLatin1String("presetWaitTimes"))
        QCOMPARE(client.settings->presetWaitTimes().first().toMap().value("label").toString(),
            QStringLiteral("5 minutes"));
}

void TestVendorConfig::mistakesChangeNothing_data()
{
    QTest::addColumn<QString>("assignment");
    // Matched as a part of the error output, so a row may give just the start of a message.
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown field") << "posMode=1"
                                   << "unknown field 'posMode'";
    // Numeric limits are probed one step outside: 3 for 0 to 2 here, and below 31 for 0 to 30, 101
    // for 0 to 100 and 4 for 1 to 3.
    QTest::newRow("mode out of range") << "posIntegrationMode=3"
                                       << "posIntegrationMode wants a whole number from 0 to 2";
    QTest::newRow("grace beyond half an hour") << "doneGraceMinutes=31"
                                               << "doneGraceMinutes wants a whole number from 0 to 30";
    QTest::newRow("volume out of range") << "alertVolume=101"
                                         << "alertVolume wants a whole number from 0 to 100";
    QTest::newRow("not a number") << "globalWaitTimeMins=10m"
                                  << "globalWaitTimeMins wants a whole number";
    QTest::newRow("not a boolean") << "autoSignIn=yes"
                                   << "autoSignIn wants true or false";
    QTest::newRow("preset not a whole minute") << "presetWaitTimes=[5,7.5]"
                                               << "presetWaitTimes wants";
    QTest::newRow("reasons not texts") << "rejectReasons=[1,2]"
                                       << "rejectReasons wants";
    QTest::newRow("printer address of another kind")
        << "printerAddress=http://printer.lan"
        << "printerAddress wants nothing (no printer) or tcp://HOST";
    // 72 lies between the two accepted widths, which shows that they are a choice of two and not a
    // range.
    QTest::newRow("paper of another width") << "printerPaperWidth=72"
                                            << "printerPaperWidth wants 58 or 80";
    QTest::newRow("too many copies") << "printerCopies=4"
                                     << "printerCopies wants a whole number from 1 to 3";
    // The password is a listed field, yet --set refuses it and names the option that reads it from
    // standard input.
    QTest::newRow("password by argument") << "password=hunter2"
                                          << "use --password-stdin";
    QTest::newRow("read-only flag") << "loaded=false"
                                    << "unknown field 'loaded'";
    QTest::newRow("no equals sign") << "autoSignIn"
                                    << "--set wants field=value";
}

void TestVendorConfig::mistakesChangeNothing()
{
    QFETCH(QString, assignment);
    QFETCH(QString, message);
    QTemporaryDir dir;
    // Stores something first, so the comparison below has real content to protect and not just an
    // empty folder.
    QCOMPARE(config({ "--config-dir", dir.path(), "--set", "vendorId=12" }).exitCode, 0);
    const QByteArray before = everyFileIn(dir.path());

    // A good change before the bad one is not made either.
    const ToolRun run
        = config({ "--config-dir", dir.path(), "--set", "posIntegrationMode=1", "--set", assignment });
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    QCOMPARE(everyFileIn(dir.path()), before);
    QVERIFY(
        !run.err.contains(QStringLiteral("hunter2")) || assignment.startsWith(QStringLiteral("password")));
}

void TestVendorConfig::passwordGoesOnlyToTheSecureStore()
{
    QTemporaryDir dir;
    const QString password = QStringLiteral("Tablet-7 pässword");
    // The trailing newline ends the input and is not part of the password, as the comparison at
    // the end expects the text without it. The ä checks that UTF-8 survives the trip.
    const ToolRun run
        = config({ "--config-dir", dir.path(), "--set", "userName=owner@cafe.example", "--password-stdin" },
            password.toUtf8() + '\n');
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.out.contains(QStringLiteral("\npassword=set\n")));
    QVERIFY(!run.out.contains(password));
    QVERIFY(!everyFileIn(dir.path()).contains(password.toUtf8()));

    // The client's own read of the record finds it in the keyring.
    SettingsPersistenceService persistence(dir.path());
    VendorSettings::registerType(&persistence);
    VendorSettings *settings = VendorSettings::shared(&persistence);
    QVERIFY(settings);
    // Loading may finish after shared() returns, since the secret is fetched separately. The flag
    // is tested first because a signal already emitted would never reach the spy, and the wait
    // would run its full 20 seconds.
    if (!settings->isLoaded()) {
        QSignalSpy loaded(settings, &VendorSettings::loadedChanged);
        QVERIFY(loaded.wait(20000));
    }
    QCOMPARE(settings->password(), password);
}

void TestVendorConfig::withoutASessionBusThePasswordIsNotStored()
{
    QTemporaryDir dir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Points the tool at a socket path that does not exist in the new folder. Only the copied
    // environment passed to the child changes; this process keeps its own bus address.
    env.insert(
        QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=") + dir.filePath("no-bus"));
    const ToolRun run
        = config({ "--config-dir", dir.path(), "--set", "userName=owner@cafe.example", "--password-stdin" },
            "secret-on-stdin\n", env);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(QStringLiteral("no secure store can be reached")), qPrintable(run.err));
    QVERIFY(run.err.contains(QStringLiteral("Nothing was changed.")));
    QVERIFY(!everyFileIn(dir.path()).contains("secret-on-stdin"));
    // The user name was valid by itself, but it came in the same run as the password that could
    // not be stored, so it must be dropped as well.
    QVERIFY(!everyFileIn(dir.path()).contains("owner@cafe.example"));
    // Nor is a record made for the change left behind.
    QVERIFY(!QFile::exists(dir.filePath("corvella-vendor.ini")));
}

void TestVendorConfig::refusedWhileAClientRuns()
{
    QTemporaryDir dir;
    QCOMPARE(config({ "--config-dir", dir.path() }).exitCode, 0);
    // Holds the lock from this process until the test returns, standing in for a running client.
    // The snapshot is taken after acquiring it, so anything the lock itself writes is in both
    // sides of the comparison.
    InstanceLock client(dir.path());
    QVERIFY(client.tryAcquire());
    const QByteArray before = everyFileIn(dir.path());

    const ToolRun run = config({ "--config-dir", dir.path(), "--set", "posIntegrationMode=1" });
    QCOMPARE(run.exitCode, 3);
    QVERIFY2(run.err.contains(QStringLiteral("a client is running on")), qPrintable(run.err));
    QCOMPARE(everyFileIn(dir.path()), before);
    // Looking is harmless while it runs.
    QCOMPARE(config({ "--config-dir", dir.path() }).exitCode, 0);
}

void TestVendorConfig::settingsAreTheUsersAlone()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("profile"); // made by the tool
    // The umask is inherited by the child process. With 022 a file created as 0666 ends up 0644,
    // readable by everyone, so privacy has to come from the tool itself. The old mask is put back
    // before the checks, because a failing QCOMPARE returns at once and would leave it changed for
    // later tests.
    const mode_t previous = ::umask(022); // a session's usual one
    const ToolRun first = config({ "--config-dir", folder, "--set", "vendorId=57" });
    // A save replaces the file: the second must come out as private as the first.
    const ToolRun second = config({ "--config-dir", folder, "--set", "userName=owner@cafe.example" });
    ::umask(previous);
    QCOMPARE(first.exitCode, 0);
    QCOMPARE(second.exitCode, 0);
    // Without any file, the list of entries that are not private would be empty too and the next
    // check would prove nothing.
    QVERIFY(!QDir(folder).entryList(QDir::Files).isEmpty());
    QCOMPARE(notPrivateUnder(folder), QStringList());
}

// Provides a QCoreApplication without a display, which is enough for the event loop the signal
// wait needs. The moc include is required because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestVendorConfig)
#include "tst_vendorconfig.moc"
