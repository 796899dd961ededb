/*
 * Checks how platform texts and a window size become a layout state, a device kind and an iOS
 * flag. Each test feeds RuntimeInfo through its static setters and then queries DeviceInfo. The
 * first query settles whether this is a desktop and later ones take just the size anew, so init()
 * clears that verdict before each test and data row.
 */
#include "DeviceInfo.h"
#include "RuntimeInfo.h"

#include <QTest>

class TestDeviceInfo : public QObject
{
    Q_OBJECT
private slots:
    void init() { DeviceInfo::resetForTesting(); }
    void layoutVariant_data();
    void layoutVariant();
    void turningATabletNeedsNoNewCheck();
    void checkIsMadeOnTheFirstQueryOfAnyKind();
};

void TestDeviceInfo::layoutVariant_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("os");
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("device");
    QTest::addColumn<bool>("ios");

    // A desktop counts as a landscape tablet whatever its window: neither the portrait 400 x 900
    // here nor the 100 x 100 below changes that.
    QTest::newRow("desktop portrait window") << "LNX 6.4.2"
                                             << "Debian" << QSizeF(400, 900) << "landscapeTablet"
                                             << "tablet" << false;
    QTest::newRow("desktop tiny window") << "WIN 6.4.2"
                                         << "Windows" << QSizeF(100, 100) << "landscapeTablet"
                                         << "tablet" << false;
    // The longer side decides: 800 makes a tablet, 799 in the next row a phone.
    QTest::newRow("android 800 long side") << "AND 6.4.2"
                                           << "Android" << QSizeF(480, 800) << "portraitTablet"
                                           << "tablet" << false;
    QTest::newRow("android 799 long side") << "AND 6.4.2"
                                           << "Android" << QSizeF(480, 799) << "portraitPhone"
                                           << "phone" << false;
    QTest::newRow("android landscape phone") << "AND 6.4.2"
                                             << "Android" << QSizeF(799, 400) << "landscapePhone"
                                             << "phone" << false;
    QTest::newRow("ios tablet") << "IOS 6.4.2"
                                << "iOS" << QSizeF(1024, 768) << "landscapeTablet"
                                << "tablet" << true;
    // With this version text isIOS() is false, yet the device is not taken for a desktop: its size
    // is judged, and 667 is under 800.
    QTest::newRow("iPhone by os name") << "MAC 6.4.2"
                                       << "iPhone OS" << QSizeF(375, 667) << "portraitPhone"
                                       << "phone" << false;
}

void TestDeviceInfo::layoutVariant()
{
    QFETCH(QString, version);
    QFETCH(QString, os);
    QFETCH(QSizeF, size);
    RuntimeInfo::setVersionText(version);
    RuntimeInfo::setOsName(os);
    RuntimeInfo::setAppSize(size);
    QTEST(DeviceInfo::currentState(), "state");
    QTEST(DeviceInfo::currentDevice(), "device");
    QTEST(DeviceInfo::isIOS(), "ios");
}

void TestDeviceInfo::turningATabletNeedsNoNewCheck()
{
    RuntimeInfo::setVersionText("AND 6.4.2");
    RuntimeInfo::setOsName("Android");
    RuntimeInfo::setAppSize(QSizeF(800, 1280));
    QCOMPARE(DeviceInfo::currentState(), QString("portraitTablet"));
    RuntimeInfo::setVersionText("LNX 6.4.2"); // would make it a desktop if checked again
    RuntimeInfo::setAppSize(QSizeF(1280, 800));
    QCOMPARE(DeviceInfo::currentState(), QString("landscapeTablet"));
    // The longer side is now 700. The platform check is remembered from the first query, so the
    // size alone turns the tablet into a phone.
    RuntimeInfo::setAppSize(QSizeF(400, 700));
    QCOMPARE(DeviceInfo::currentState(), QString("portraitPhone"));
}

void TestDeviceInfo::checkIsMadeOnTheFirstQueryOfAnyKind()
{
    // A desktop with a small window: asking isTablet first must not judge it as a phone.
    RuntimeInfo::setVersionText("LNX 6.4.2");
    RuntimeInfo::setOsName("Debian");
    RuntimeInfo::setAppSize(QSizeF(300, 500));
    // This query has to come first: currentState() or currentDevice() before it would already have
    // made the check.
    QVERIFY(DeviceInfo::isTablet());
    QCOMPARE(DeviceInfo::currentDevice(), QString("tablet"));
}

QTEST_GUILESS_MAIN(TestDeviceInfo)
#include "tst_deviceinfo.moc"
