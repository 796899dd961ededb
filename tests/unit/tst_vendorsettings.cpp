/*
 * Checks how the vendor settings record is loaded, defaulted and saved, and that its password goes
 * to the secure store while the other fields go to the persistence service. Most tests use the
 * in-memory platform and count writes; those about files and profiles use the real persistence
 * service in a temporary folder. Loading can finish late, since the password is read through a
 * callback, and isLoaded() tells when it has. The secure store is one instance for the whole
 * process, so a test that needs another kind installs it before the record is loaded.
 */
#include "MemorySecureStore.h"
#include "PersistenceService.h"
#include "TestPlatform.h"
#include "settings/VendorSettings.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>

namespace {
// Holds a colon, a space, a non-ASCII letter and the characters / + =, so a store that escapes or
// cuts at any of them would not give back the same text.
const QString PASSWORD = QStringLiteral("s3cr:t pässword/+=");

// Gives each field a value other than the default checked in firstStartHasTheDefaults(), so a
// field that is not stored comes back different. A new field belongs here and in
// compareEveryField().
void fillEveryField(VendorSettings *s)
{
    s->setUserName("owner@cafe.example");
    s->setPassword(PASSWORD);
    s->setAppVersion("1.2.3");
    s->setOrderSoundInterval(20000);
    s->setPosIntegrationMode(1);
    s->setPosIntegrationOutputDir("/tmp/dockets");
    s->setBringToFrontOnNewOrders(false);
    s->setSendToBackOnOrderAcceptReject(false);
    s->setVendorId("57");
    s->setPopupOnNewOrderMode(2);
    s->setPopupOnAcceptOrderMode(2);
    s->setPopupOnRejectOrderMode(0);
    s->setGlobalWaitTimeMins(15);
    s->setAutoSignIn(true);
    s->setDoAutoSignIn(true);
    s->setShowReadyButton(false);
    s->setPosIntegrationReceiptTemplateFilename("docket.xml");
    // Deliberately not in rising order: the list must come back as staff arranged it, not sorted.
    s->setPresetWaitTimes({ VendorSettings::presetWaitTime(5), VendorSettings::presetWaitTime(20),
        VendorSettings::presetWaitTime(10) });
    s->setRejectReasons({ "Out of stock", "Closing soon", "Too busy" });
    s->setKeepScreenOn(false);
    s->setFullscreen(true);
    s->setPrinterAddress("tcp://192.168.1.40:9101");
    s->setPrinterPaperWidth(58);
    s->setPrinterCopies(3);
    s->setPrinterCut(false);
    s->setPrinterCodePage(16);
    s->setDoneGraceMinutes(7);
    s->setAlertVolume(35);
}

// The counterpart of fillEveryField(), with the same values. A failing check returns from this
// helper only; the test is marked as failed but its caller runs on.
void compareEveryField(VendorSettings *s)
{
    QCOMPARE(s->userName(), QString("owner@cafe.example"));
    QCOMPARE(s->password(), PASSWORD);
    QCOMPARE(s->appVersion(), QString("1.2.3"));
    QCOMPARE(s->orderSoundInterval(), 20000);
    QCOMPARE(s->posIntegrationMode(), 1);
    QCOMPARE(s->posIntegrationOutputDir(), QString("/tmp/dockets"));
    QCOMPARE(s->bringToFrontOnNewOrders(), false);
    QCOMPARE(s->sendToBackOnOrderAcceptReject(), false);
    QCOMPARE(s->vendorId(), QString("57"));
    QCOMPARE(s->popupOnNewOrderMode(), 2);
    QCOMPARE(s->popupOnAcceptOrderMode(), 2);
    QCOMPARE(s->popupOnRejectOrderMode(), 0);
    QCOMPARE(s->globalWaitTimeMins(), 15);
    QCOMPARE(s->autoSignIn(), true);
    QCOMPARE(s->doAutoSignIn(), true);
    QCOMPARE(s->showReadyButton(), false);
    QCOMPARE(s->posIntegrationReceiptTemplateFilename(), QString("docket.xml"));
    const QVariantList expected { VendorSettings::presetWaitTime(5), VendorSettings::presetWaitTime(20),
        VendorSettings::presetWaitTime(10) };
    QCOMPARE(s->presetWaitTimes(), expected);
    // The label is stored with the value, so it is checked by itself: 20 gives "20 minutes".
    QCOMPARE(s->presetWaitTimes().at(1).toMap().value("label").toString(), QString("20 minutes"));
    QCOMPARE(s->rejectReasons(), (QStringList { "Out of stock", "Closing soon", "Too busy" }));
    QCOMPARE(s->keepScreenOn(), false);
    QCOMPARE(s->fullscreen(), true);
    QCOMPARE(s->printerAddress(), QString("tcp://192.168.1.40:9101"));
    QCOMPARE(s->printerPaperWidth(), 58);
    QCOMPARE(s->printerCopies(), 3);
    QCOMPARE(s->printerCut(), false);
    QCOMPARE(s->printerCodePage(), 16);
    QCOMPARE(s->doneGraceMinutes(), 7);
    QCOMPARE(s->alertVolume(), 35);
}

// Looks for the password as plain text, in both base64 alphabets and percent-encoded. The short
// start of it is searched too, as it stays readable even where a file format escapes the later
// characters.
void assertHoldsNoPassword(const QByteArray &raw)
{
    const QByteArray utf8 = PASSWORD.toUtf8();
    const QList<QByteArray> forms { utf8, utf8.toBase64(), utf8.toBase64(QByteArray::Base64UrlEncoding),
        QUrl::toPercentEncoding(PASSWORD), QByteArray("s3cr") };
    for (const QByteArray &form : forms)
        QVERIFY2(!raw.contains(form), form.constData());
}
} // namespace

// Qt Test runs each private slot as a test; a slot ending in _data fills the table for the slot of
// the same name, which then runs once per row.
class TestVendorSettings : public QObject
{
    Q_OBJECT
private slots:
    void firstStartHasTheDefaults();
    void aSaveThatChangesNothingWritesNothing();
    void savesHeldAtStartAreMadeOnRelease();
    void storedVolumeIsHeldToItsRange_data();
    void storedVolumeIsHeldToItsRange();
    void presetsAreSeededOnlyOnAFreshInstall_data();
    void presetsAreSeededOnlyOnAFreshInstall();
    void roundTripThroughTheSettingsFileAndTheKeyring();
    void secureStoreIsWrittenOnlyWhenThePasswordChanges();
    void unreachableSecureStoreRemembersNoPassword();
    void profilesDoNotShareAPassword();
    void typedPasswordIsNotOverwrittenByALateRead();
};

void TestVendorSettings::firstStartHasTheDefaults()
{
    TestPlatform p;
    VendorSettings *s = VendorSettings::loadOrCreate();
    QVERIFY(s);
    // With no stored record, loading creates one and saves it exactly once.
    QCOMPARE(p.persistence.saves(), 1);
    QVERIFY(p.persistence.storedFields("vendorSettings").has_value());
    QVERIFY(s->userName().isEmpty());
    QVERIFY(s->password().isEmpty());
    QCOMPARE(s->orderSoundInterval(), 10000);
    QCOMPARE(s->posIntegrationMode(), 0);
    QCOMPARE(s->posIntegrationOutputDir(), QString(""));
    QCOMPARE(s->bringToFrontOnNewOrders(), true);
    QCOMPARE(s->sendToBackOnOrderAcceptReject(), true);
    QCOMPARE(s->popupOnNewOrderMode(), 0);
    QCOMPARE(s->popupOnAcceptOrderMode(), 1);
    QCOMPARE(s->popupOnRejectOrderMode(), 1);
    QCOMPARE(s->globalWaitTimeMins(), 0);
    QCOMPARE(s->autoSignIn(), false);
    QCOMPARE(s->doAutoSignIn(), false);
    QCOMPARE(s->showReadyButton(), true);
    QCOMPARE(s->keepScreenOn(), true);
    QCOMPARE(s->fullscreen(), false);
    QVERIFY(s->printerAddress().isEmpty());
    QCOMPARE(s->printerPaperWidth(), 80);
    QCOMPARE(s->printerCopies(), 1);
    QCOMPARE(s->printerCut(), true);
    QCOMPARE(s->printerCodePage(), 19);
    // Without a printer the stored record is the one clients before printing wrote.
    for (const QString &key : p.persistence.storedFields("vendorSettings")->keys())
        QVERIFY2(!key.startsWith("printer"), qPrintable(key));
    QCOMPARE(s->doneGraceMinutes(), 2);
    QCOMPARE(s->alertVolume(), 100);
    // Seeded on a fresh install, in the stored form, and stored with the record.
    const QVariantList presets { QVariantMap { { "value", 5 }, { "label", "5 minutes" } },
        QVariantMap { { "value", 10 }, { "label", "10 minutes" } },
        QVariantMap { { "value", 15 }, { "label", "15 minutes" } },
        QVariantMap { { "value", 20 }, { "label", "20 minutes" } },
        QVariantMap { { "value", 30 }, { "label", "30 minutes" } } };
    QCOMPARE(s->presetWaitTimes(), presets);
    // The stored form is JSON text in a single field. Its object keys come out in alphabetical
    // order, which is why label stands before value.
    QCOMPARE(p.persistence.storedFields("vendorSettings")->value("presetWaitTimes").toString(),
        QString(R"([{"label":"5 minutes","value":5},{"label":"10 minutes","value":10},)"
                R"({"label":"15 minutes","value":15},{"label":"20 minutes","value":20},)"
                R"({"label":"30 minutes","value":30}])"));
    QVERIFY(s->rejectReasons().isEmpty());
    QVERIFY(s->isLoaded());
    // A second call hands back the same record and, with nothing changed, does not save again.
    QCOMPARE(VendorSettings::loadOrCreate(), s);
    QCOMPARE(p.persistence.saves(), 1);
}

// A number kept as text is accepted, so "40" gives 40. Numbers outside 0 to 100 move to the nearer
// end: 250 becomes 100 and -3 becomes 0. Text that is no number gives the default of 100.
void TestVendorSettings::storedVolumeIsHeldToItsRange_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("volume");
    QTest::newRow("in range") << QVariant("40") << 40;
    QTest::newRow("above") << QVariant(250) << 100;
    QTest::newRow("below") << QVariant(-3) << 0;
    QTest::newRow("not a number") << QVariant("loud") << 100;
}

// A hand-edited settings file never makes the alert louder than recorded, or negative.
void TestVendorSettings::storedVolumeIsHeldToItsRange()
{
    QFETCH(QVariant, stored);
    QFETCH(int, volume);
    TestPlatform p;
    // The record is planted before loading, so loadOrCreate() reads it instead of creating a fresh
    // one.
    p.persistence.setStoredFields("vendorSettings", "vendorSettings", { { "alertVolume", stored } });
    QCOMPARE(VendorSettings::loadOrCreate()->alertVolume(), volume);
}

// Only a missing record counts as a fresh install. A record without the presets field and one with
// an empty list both load with no presets, so presets that staff deleted do not return at the next
// start.
void TestVendorSettings::presetsAreSeededOnlyOnAFreshInstall_data()
{
    QTest::addColumn<QVariantMap>("stored");
    QTest::addColumn<QVariantList>("presets");
    QTest::newRow("settings from before the presets were seeded")
        << QVariantMap { { "userName", "a@b.example" }, { "globalWaitTimeMins", 10 } } << QVariantList();
    QTest::newRow("every preset deleted by staff")
        << QVariantMap { { "userName", "a@b.example" }, { "presetWaitTimes", "[]" } } << QVariantList();
    QTest::newRow("presets of their own")
        << QVariantMap { { "presetWaitTimes", R"([{"value":7,"label":"7 minutes"}])" } }
        << QVariantList { VendorSettings::presetWaitTime(7) };
}

void TestVendorSettings::presetsAreSeededOnlyOnAFreshInstall()
{
    QFETCH(QVariantMap, stored);
    QFETCH(QVariantList, presets);
    TestPlatform p;
    p.persistence.setStoredFields("vendorSettings", "vendorSettings", stored);
    VendorSettings *s = VendorSettings::loadOrCreate();
    QVERIFY(s);
    QCOMPARE(s->presetWaitTimes(), presets);
    // Nor is the settings file changed when the record is next saved.
    VendorSettings::save();
    const QString saved = p.persistence.storedFields("vendorSettings")->value("presetWaitTimes").toString();
    // Compared by count, because a missing field and a stored "[]" both parse to an empty array
    // and both mean that nothing was added.
    QCOMPARE(QJsonDocument::fromJson(saved.toUtf8()).array().toVariantList().size(), presets.size());
}

void TestVendorSettings::roundTripThroughTheSettingsFileAndTheKeyring()
{
    // This test talks to the real keyring, which is reached over the session bus; without a bus it
    // is skipped, not failed.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        QSKIP("needs a D-Bus session with an unlocked keyring (run through scripts/run-tests.sh)");
    QTemporaryDir dir;
    QString filePath;
    {
        // This service lives only in the inner block. The second half opens the same folder with a
        // new service, so the values must come from storage and not from the first record.
        SettingsPersistenceService service(dir.path());
        filePath = service.filePath();
        VendorSettings *s = VendorSettings::loadOrCreate(&service);
        fillEveryField(s);
        QVERIFY(VendorSettings::save(&service));
        // The keychain write is asynchronous: read it back, one read at a time, until it
        // holds the password. A read still out when this block ends answers into state it
        // shares, never into a stack slot that is gone.
        struct ReadBack
        {
            bool pending = false;
            bool written = false;
        };
        const auto readBack = std::make_shared<ReadBack>();
        const QString key = s->secretKey(s->userName());
        // The macro calls this lambda again and again for up to 20 seconds. Each call starts a
        // read only if none is out, and returns what the last answered read found.
        QTRY_VERIFY_WITH_TIMEOUT(([&] {
            if (!readBack->pending) {
                readBack->pending = true;
                SecureStore::instance()->read(key, [readBack](SecureStore::Result r, const QString &v) {
                    readBack->pending = false;
                    // Success alone is not enough: a different password under the same key, left
                    // by an earlier run, must not pass as this write.
                    readBack->written = r == SecureStore::Result::Ok && v == PASSWORD;
                });
            }
            return readBack->written;
        }()),
            20000);
    }
    SettingsPersistenceService again(dir.path());
    VendorSettings::registerType(&again);
    // shared() may return before the password has arrived, so the fields are compared only once
    // isLoaded() turns true.
    VendorSettings *read = VendorSettings::shared(&again);
    QVERIFY(read);
    QTRY_VERIFY_WITH_TIMEOUT(read->isLoaded(), 20000);
    compareEveryField(read);

    QFile file(filePath);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray raw = file.readAll();
    // The user name is stored in plain text. Finding it shows that this is the right file and that
    // it was written, without which the missing password would prove nothing.
    QVERIFY(raw.contains("owner@cafe.example"));
    assertHoldsNoPassword(raw);
}

// Every orders answer and every start saves the record: only a change reaches storage. The
// password is no field of the stored record, and still reaches the secure store alone.
void TestVendorSettings::aSaveThatChangesNothingWritesNothing()
{
    TestPlatform p;
    // An existing record, so loading has no presets to seed and no reason to save.
    p.persistence.setStoredFields("vendorSettings", "vendorSettings", { { "vendorId", "57" } });
    VendorSettings *s = VendorSettings::loadOrCreate();
    QCOMPARE(p.persistence.saves(), 0);
    QVERIFY(VendorSettings::save()); // as read: nothing to write
    QCOMPARE(p.persistence.saves(), 0);
    s->setVendorId("58");
    QVERIFY(VendorSettings::save());
    QCOMPARE(p.persistence.saves(), 1);
    s->setVendorId("58");
    QVERIFY(VendorSettings::save());
    QCOMPARE(p.persistence.saves(), 1);
    s->setUserName("a@b.example");
    s->setPassword("one");
    QVERIFY(VendorSettings::save());
    s->setPassword("two");
    QVERIFY(VendorSettings::save());
    // The first of these two saves writes the new user name, taking the count from 1 to 2. The
    // second changes only the password and leaves it at 2, yet the secure store holds "two".
    QCOMPARE(p.persistence.saves(), 2);
    QCOMPARE(p.secureStore.secrets().at(s->secretKey("a@b.example")), QString("two"));
}

// Start-up writes nothing before its first frame: what it saves meanwhile is owed, and made
// once the saves are released.
void TestVendorSettings::savesHeldAtStartAreMadeOnRelease()
{
    TestPlatform p;
    // Held before the record is loaded, since loading on a fresh install already saves.
    p.persistence.holdSaves();
    VendorSettings *s = VendorSettings::loadOrCreate(); // a fresh install saves its presets
    s->setVendorId("57");
    // A held save still reports success, although nothing is in storage yet.
    QVERIFY(VendorSettings::save());
    QCOMPARE(p.persistence.saves(), 0);
    QVERIFY(!p.persistence.storedFields("vendorSettings"));
    // Returns true when an owed save was made; the second call finds nothing owed and returns
    // false.
    QVERIFY(p.persistence.releaseSaves());
    QVERIFY(!p.persistence.releaseSaves());
    QVERIFY(VendorSettings::save());
    // The save made while loading and the one after setting the vendor id end up as a single
    // write, which carries both the presets and the id. The save after the release changes nothing
    // and adds none.
    QCOMPARE(p.persistence.saves(), 1);
    QCOMPARE(p.persistence.storedFields("vendorSettings")->value("vendorId").toString(), QString("57"));
    QVERIFY(!p.persistence.storedFields("vendorSettings")->value("presetWaitTimes").toString().isEmpty());
}

void TestVendorSettings::secureStoreIsWrittenOnlyWhenThePasswordChanges()
{
    TestPlatform p;
    VendorSettings *s = VendorSettings::loadOrCreate();
    s->setUserName("a@b.example");
    s->setPassword("one");
    VendorSettings::save();
    QCOMPARE(p.secureStore.writes(), 1);
    // Neither a change to another field nor setting the same password again reaches the secure
    // store; the count stays at 1 until the password becomes "two".
    s->setGlobalWaitTimeMins(5);
    VendorSettings::save();
    s->setPassword("one");
    VendorSettings::save();
    QCOMPARE(p.secureStore.writes(), 1);
    s->setPassword("two");
    VendorSettings::save();
    QCOMPARE(p.secureStore.writes(), 2);
    QCOMPARE(p.secureStore.secrets().at(s->secretKey("a@b.example")), QString("two"));
    assertHoldsNoPassword(
        QVariant(p.persistence.storedFields("vendorSettings")->values()).toString().toUtf8());
}

void TestVendorSettings::unreachableSecureStoreRemembersNoPassword()
{
    QTemporaryDir dir;
    MemorySecureStore store;
    // Stands for a machine whose keychain cannot be reached. It is installed before the record is
    // loaded.
    store.setAvailable(false);
    SecureStore::setInstance(&store);
    {
        SettingsPersistenceService service(dir.path());
        VendorSettings *s = VendorSettings::loadOrCreate(&service);
        s->setUserName("a@b.example");
        s->setPassword(PASSWORD);
        // Has to be announced before the save that logs it. It is a check as well: Qt Test fails
        // the test if the warning does not appear.
        QTest::ignoreMessage(
            QtWarningMsg, "The secure store is unavailable: the password is not remembered.");
        VendorSettings::save(&service);
        QFile file(service.filePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        assertHoldsNoPassword(file.readAll());
    }
    SettingsPersistenceService again(dir.path());
    VendorSettings::registerType(&again);
    VendorSettings *read = VendorSettings::shared(&again);
    // With no store to wait for, the record counts as loaded at once, with its other fields intact
    // and an empty password.
    QVERIFY(read->isLoaded());
    QCOMPARE(read->userName(), QString("a@b.example"));
    QVERIFY(read->password().isEmpty());
    // The store is a local of this test, so the process-wide pointer is cleared before it goes.
    SecureStore::setInstance(nullptr);
}

void TestVendorSettings::profilesDoNotShareAPassword()
{
    QTemporaryDir one, two;
    MemorySecureStore store;
    SecureStore::setInstance(&store);
    // Two folders stand for two profiles, each with a persistence service of its own.
    SettingsPersistenceService a(one.path()), b(two.path());
    VendorSettings *sa = VendorSettings::loadOrCreate(&a);
    VendorSettings *sb = VendorSettings::loadOrCreate(&b);
    sa->setUserName("same@cafe.example");
    sa->setPassword("user's own");
    VendorSettings::save(&a);
    sb->setUserName("same@cafe.example");
    sb->setPassword("test profile");
    VendorSettings::save(&b);
    // The same user name gives two secrets, so the key must depend on the profile too. The cast
    // gives both sides the same type, as QCOMPARE requires.
    QCOMPARE(store.secrets().size(), size_t(2));
    // The second profile was saved last and has not overwritten the first one's password.
    QCOMPARE(store.secrets().at(sa->secretKey("same@cafe.example")), QString("user's own"));
    SecureStore::setInstance(nullptr);
}

// A store that answers only when told to, as a real keychain does.
class DeferredSecureStore : public MemorySecureStore
{
public:
    // Only reads are put off; a write is still handled by the base class.
    void read(const QString &key, ReadCallback done) override { pending.append({ key, done }); }
    // Answers the waiting reads in the order they were asked. The base class is named explicitly,
    // because a plain read() would come back to the override and queue them again.
    void answer()
    {
        for (auto &[key, done] : pending)
            MemorySecureStore::read(key, done);
        pending.clear();
    }
    QList<QPair<QString, ReadCallback>> pending;
};

void TestVendorSettings::typedPasswordIsNotOverwrittenByALateRead()
{
    TestPlatform p;
    DeferredSecureStore store;
    // Set after the platform is built, so that this store takes the place of the platform's own.
    SecureStore::setInstance(&store);
    // The stored user name gives the record a password to look up, so loading stays unfinished
    // until the store answers.
    p.persistence.setStoredFields("vendorSettings", "vendorSettings", { { "userName", "a@b.example" } });
    // The key is written out because no record exists yet to ask for secretKey().
    store.write("a@b.example@memory:", "stored", [](SecureStore::Result) {});
    VendorSettings::registerType();
    VendorSettings *s = VendorSettings::shared();
    QVERIFY(!s->isLoaded());
    QSignalSpy loaded(s, &VendorSettings::loadedChanged);
    // Typing a password ends the wait: the record counts as loaded at once, though the read is
    // still out.
    s->setPassword("typed");
    QVERIFY(s->isLoaded());
    // The late answer now arrives with "stored" and must be dropped, since the typed password is
    // the newer one.
    store.answer();
    QCOMPARE(s->password(), QString("typed"));
}

// The tests need no window system, only a core application.
QTEST_GUILESS_MAIN(TestVendorSettings)
#include "tst_vendorsettings.moc"
