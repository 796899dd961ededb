#include "TestPlatform.h"
#include "model/OrderModel.h"
#include "service/CorvellaPOSService.h"
#include "settings/VendorSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

QString dataPath(const QString &name)
{
    return qEnvironmentVariable("CORVELLA_TEST_DATA") + QStringLiteral("/dockets/") + name;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

OrderModelPtr loadOrder(const QString &name)
{
    const auto orders = OrderModel::fromJSON(QString::fromUtf8(readAll(dataPath(name))));
    if (!orders || orders->isEmpty())
        qFatal("fixture %s holds no order", qPrintable(name));
    return orders->first();
}

OrderModelPtr orderWithId(const QString &soId)
{
    OrderModelPtr order = loadOrder(QStringLiteral("order-one-product.json"));
    order->so_id = soId;
    return order;
}

// Every file in a folder, hidden ones included, so a left-over temporary file shows.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// Compares a docket with its golden file byte for byte; on a difference the message holds
// a unified diff. CORVELLA_UPDATE_GOLDEN=1 rewrites the golden file instead.
bool matchesGolden(const QByteArray &actual, const QString &expectedName, QString *message)
{
    const QString expectedPath = dataPath(expectedName);
    if (qEnvironmentVariableIntValue("CORVELLA_UPDATE_GOLDEN") == 1) {
        QFile out(expectedPath);
        return out.open(QIODevice::WriteOnly) && out.write(actual) == actual.size();
    }
    const QByteArray expected = readAll(expectedPath);
    if (actual == expected)
        return true;
    QTemporaryDir scratch;
    const QString actualPath = scratch.filePath(expectedName + QStringLiteral(".actual"));
    QFile out(actualPath);
    if (out.open(QIODevice::WriteOnly))
        out.write(actual);
    out.close();
    QProcess diff;
    diff.setProcessChannelMode(QProcess::MergedChannels);
    diff.start(QStringLiteral("diff"), { QStringLiteral("-u"), expectedPath, actualPath });
    diff.waitForFinished();
    *message
        = QStringLiteral("docket differs from %1:\n%2").arg(expectedName, QString::fromUtf8(diff.readAll()));
    if (diff.error() == QProcess::FailedToStart)
        *message += QStringLiteral("actual:\n") + QString::fromUtf8(actual);
    return false;
}

// A signed-in writer with the point-of-sale mode 1 and its own empty output folder.
struct DocketFixture
{
    DocketFixture()
    {
        settings = VendorSettings::loadOrCreate();
        settings->setPosIntegrationMode(VendorSettings::VENDOR_SETTINGS_POS_INTEGRATION_MODE_IMPOS);
        settings->setPosIntegrationOutputDir(QDir::toNativeSeparators(output.path()));
        writer.setCurrentDateTimeSource([] { return QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)); });
    }
    void useTemplate(const QString &name)
    {
        settings->setPosIntegrationReceiptTemplateFilename(name.isEmpty() ? QString() : dataPath(name));
    }
    QByteArray docket(const QString &soId) const
    {
        return readAll(output.filePath(QStringLiteral("receipt_%1.xml").arg(soId)));
    }

    TestPlatform platform;
    QTemporaryDir output;
    VendorSettings *settings = nullptr;
    CorvellaPOSService writer;
};

// Collects every message logged while it lives.
struct LogCapture
{
    LogCapture() { previous = qInstallMessageHandler(&LogCapture::handler); }
    ~LogCapture() { qInstallMessageHandler(previous); }
    static void handler(QtMsgType, const QMessageLogContext &, const QString &message)
    {
        lines().append(message);
    }
    static QStringList &lines()
    {
        static QStringList captured;
        return captured;
    }
    QtMessageHandler previous;
};

using Lines = QStringList;

} // namespace

class TestDocket : public QObject
{
    Q_OBJECT
private slots:
    void goldenDockets_data();
    void goldenDockets();
    void relativeTemplateNameLiesInDocuments();
    void templateIsReadAgainForEveryDocket();

    void modesOtherThanOneWriteNothing_data();
    void modesOtherThanOneWriteNothing();
    void folderNotSetWritesNothingAnywhere_data();
    void folderNotSetWritesNothingAnywhere();
    void unwritableFolderGivesNoFileAndNoError_data();
    void unwritableFolderGivesNoFileAndNoError();
    void unsafeOrderIdWritesNoDocket_data();
    void unsafeOrderIdWritesNoDocket();
    void acceptAgainReplacesTheDocketWhole();
    void fullDiscLeavesNoPartialDocket();

    void generateXMLLine_data();
    void generateXMLLine();
    void orderDate_data();
    void orderDate();
};

void TestDocket::goldenDockets_data()
{
    QTest::addColumn<QString>("templateFile");
    QTest::addColumn<QString>("orderFile");
    QTest::addColumn<QString>("expectedFile");

    const QString one = QStringLiteral("order-one-product.json");
    QTest::newRow("default template, one product") << "" << one << "expected-default-one-product.xml";
    QTest::newRow("default template, markup in order texts") << ""
                                                             << "order-escaping.json"
                                                             << "expected-default-escaping.xml";
    QTest::newRow("default template, wrapped rows and discounts") << ""
                                                                  << "order-wrapped-discounts.json"
                                                                  << "expected-default-wrapped-discounts.xml";
    QTest::newRow("layout rules, with discounts") << "template-layout.xml"
                                                  << "order-wrapped-discounts.json"
                                                  << "expected-layout-discounts.xml";
    QTest::newRow("layout rules, without discounts")
        << "template-layout.xml" << one << "expected-layout-no-discounts.xml";
    QTest::newRow("option lines and spacing 2") << "template-options.xml"
                                                << "order-options.json"
                                                << "expected-options.xml";
    QTest::newRow("spacing -1 and sections without rows") << "template-spacing.xml"
                                                          << "order-wrapped-discounts.json"
                                                          << "expected-spacing.xml";
    QTest::newRow("loose conditions") << "template-conditions.xml"
                                      << "order-conditions.json"
                                      << "expected-conditions.xml";
    QTest::newRow("width that is no number") << "template-width-text.xml" << one << "expected-width-text.xml";
    QTest::newRow("nothing the writer reads")
        << "template-nothing-readable.xml" << one << "expected-nothing-readable.xml";
    QTest::newRow("missing template file falls back")
        << "template-does-not-exist.xml" << one << "expected-default-one-product.xml";
    QTest::newRow("malformed template falls back")
        << "template-malformed.xml" << one << "expected-default-one-product.xml";
    QTest::newRow("empty template file falls back")
        << "template-empty.xml" << one << "expected-default-one-product.xml";
}

void TestDocket::goldenDockets()
{
    QFETCH(QString, templateFile);
    QFETCH(QString, orderFile);
    QFETCH(QString, expectedFile);
    DocketFixture f;
    f.useTemplate(templateFile);
    const OrderModelPtr order = loadOrder(orderFile);

    f.writer.onAcceptOrder(order);

    const QByteArray docket = f.docket(order->so_id);
    QString message;
    QVERIFY2(matchesGolden(docket, expectedFile, &message), qPrintable(message));
    QCOMPARE(filesIn(f.output.path()), QStringList { QStringLiteral("receipt_%1.xml").arg(order->so_id) });
    QXmlStreamReader reader(docket);
    while (!reader.atEnd())
        reader.readNext();
    QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
}

void TestDocket::relativeTemplateNameLiesInDocuments()
{
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QVERIFY(QDir().mkpath(documents + QStringLiteral("/pos")));
    QVERIFY(QFile::copy(
        dataPath(QStringLiteral("template-nothing-readable.xml")), documents + QStringLiteral("/pos/t.xml")));

    DocketFixture f;
    f.settings->setPosIntegrationReceiptTemplateFilename(QStringLiteral("pos/t.xml"));
    f.writer.onAcceptOrder(orderWithId(QStringLiteral("12")));

    qputenv("HOME", oldHome);
    qputenv("XDG_CONFIG_HOME", oldConfig);
    QCOMPARE(
        f.docket(QStringLiteral("12")), readAll(dataPath(QStringLiteral("expected-nothing-readable.xml"))));
}

void TestDocket::templateIsReadAgainForEveryDocket()
{
    DocketFixture f;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("template.xml"));
    const auto writeTemplate = [&](const QByteArray &xml) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(xml);
    };
    f.settings->setPosIntegrationReceiptTemplateFilename(path);

    writeTemplate("<docket><line>first {{order_number}}</line></docket>");
    f.writer.onAcceptOrder(orderWithId(QStringLiteral("1")));
    writeTemplate("<docket cutmode=\"partial\"><line>second {{order_number}}</line></docket>");
    f.writer.onAcceptOrder(orderWithId(QStringLiteral("2")));

    QCOMPARE(f.docket(QStringLiteral("1")),
        QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<docket cut=\"full\">\n  <line>first "
                   "1</line>\n</docket>"));
    QCOMPARE(f.docket(QStringLiteral("2")),
        QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<docket cut=\"partial\">\n  <line>second "
                   "2</line>\n</docket>"));
}

void TestDocket::modesOtherThanOneWriteNothing_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("none") << VendorSettings::VENDOR_SETTINGS_POS_INTEGRATION_MODE_NONE;
    QTest::newRow("nupos") << VendorSettings::VENDOR_SETTINGS_POS_INTEGRATION_MODE_NUPOS;
    QTest::newRow("unknown") << 7;
}

void TestDocket::modesOtherThanOneWriteNothing()
{
    QFETCH(int, mode);
    DocketFixture f;
    f.settings->setPosIntegrationMode(mode);
    f.writer.onAcceptOrder(loadOrder(QStringLiteral("order-one-product.json")));
    QCOMPARE(filesIn(f.output.path()), QStringList());
    // The settings are read at every accept: switching to mode 1 writes the next one.
    f.settings->setPosIntegrationMode(VendorSettings::VENDOR_SETTINGS_POS_INTEGRATION_MODE_IMPOS);
    f.writer.onAcceptOrder(loadOrder(QStringLiteral("order-one-product.json")));
    QCOMPARE(filesIn(f.output.path()), QStringList { QStringLiteral("receipt_1000457.xml") });
}

void TestDocket::folderNotSetWritesNothingAnywhere_data()
{
    QTest::addColumn<QString>("outputDir");
    QTest::newRow("empty, the default") << "";
    QTest::newRow("relative") << "dockets";
    QTest::newRow("current folder") << ".";
}

void TestDocket::folderNotSetWritesNothingAnywhere()
{
    QFETCH(QString, outputDir);
    DocketFixture f;
    QTemporaryDir workingDir;
    QVERIFY(QDir().mkpath(workingDir.filePath(QStringLiteral("dockets"))));
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(workingDir.path()));
    f.settings->setPosIntegrationOutputDir(outputDir);

    f.writer.onAcceptOrder(loadOrder(QStringLiteral("order-one-product.json")));

    QDir::setCurrent(previous);
    QCOMPARE(filesIn(workingDir.path()), QStringList());
    QCOMPARE(filesIn(workingDir.filePath(QStringLiteral("dockets"))), QStringList());
}

void TestDocket::unwritableFolderGivesNoFileAndNoError_data()
{
    QTest::addColumn<QString>("subPath");
    QTest::newRow("missing folder") << "missing";
    QTest::newRow("a file, not a folder") << "plain.txt";
    QTest::newRow("below a file") << "plain.txt/below";
}

void TestDocket::unwritableFolderGivesNoFileAndNoError()
{
    QFETCH(QString, subPath);
    DocketFixture f;
    QFile plain(f.output.filePath(QStringLiteral("plain.txt")));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    f.settings->setPosIntegrationOutputDir(f.output.filePath(subPath));

    LogCapture::lines().clear();
    {
        LogCapture capture;
        f.writer.onAcceptOrder(loadOrder(QStringLiteral("order-one-product.json")));
    }
    QCOMPARE(LogCapture::lines(), QStringList());
    QCOMPARE(filesIn(f.output.path()), QStringList { QStringLiteral("plain.txt") });
    QCOMPARE(readAll(plain.fileName()), QByteArray());
}

void TestDocket::unsafeOrderIdWritesNoDocket_data()
{
    QTest::addColumn<QString>("soId");
    QTest::newRow("parent folder") << "../1234";
    QTest::newRow("slash") << "12/34";
    QTest::newRow("backslash") << "12\\34";
    QTest::newRow("dot") << "12.34";
    QTest::newRow("blank") << "12 34";
    QTest::newRow("empty") << "";
    QTest::newRow("letters beyond ASCII") << "12é";
}

void TestDocket::unsafeOrderIdWritesNoDocket()
{
    QFETCH(QString, soId);
    DocketFixture f;
    QVERIFY(QDir(f.output.path()).mkdir(QStringLiteral("sub")));
    f.settings->setPosIntegrationOutputDir(f.output.filePath(QStringLiteral("sub")));

    LogCapture::lines().clear();
    {
        LogCapture capture;
        f.writer.onAcceptOrder(orderWithId(soId));
    }
    QCOMPARE(LogCapture::lines(), QStringList { "Docket not written: the order id is not a safe file name" });
    QCOMPARE(filesIn(f.output.path()), QStringList());
    QCOMPARE(filesIn(f.output.filePath(QStringLiteral("sub"))), QStringList());
}

void TestDocket::acceptAgainReplacesTheDocketWhole()
{
    DocketFixture f;
    const OrderModelPtr order = loadOrder(QStringLiteral("order-one-product.json"));
    f.writer.onAcceptOrder(order);
    order->customer_name = QStringLiteral("Alex");
    f.writer.onAcceptOrder(order);

    QCOMPARE(filesIn(f.output.path()), QStringList { QStringLiteral("receipt_1000457.xml") });
    QVERIFY(f.docket(QStringLiteral("1000457")).contains("<line>Customer.: Alex</line>"));
    // Readable by the printing integration, whichever account it runs under.
    QVERIFY(
        QFileInfo(f.output.filePath(QStringLiteral("receipt_1000457.xml"))).permissions() & QFile::ReadOther);
}

void TestDocket::fullDiscLeavesNoPartialDocket()
{
#ifndef Q_OS_UNIX
    QSKIP("needs a file size limit to make writes fail");
#else
    DocketFixture f;
    const OrderModelPtr order = loadOrder(QStringLiteral("order-one-product.json"));
    f.writer.onAcceptOrder(order);
    const QByteArray first = f.docket(QStringLiteral("1000457"));
    QVERIFY(!first.isEmpty());

    // A file size limit fails writes past it as a full disc does.
    rlimit previous {};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &previous), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = previous;
    small.rlim_cur = 100;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    order->customer_name = QStringLiteral("Alex");
    f.writer.onAcceptOrder(order);
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, oldHandler);

    QCOMPARE(filesIn(f.output.path()), QStringList { QStringLiteral("receipt_1000457.xml") });
    QCOMPARE(f.docket(QStringLiteral("1000457")), first);
#endif
}

void TestDocket::generateXMLLine_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<std::optional<QString>>("left");
    QTest::addColumn<std::optional<QString>>("right");
    QTest::addColumn<Lines>("lines");
    const std::optional<QString> none;
    const auto text = [](const char *s) { return std::optional<QString>(QString::fromUtf8(s)); };

    QTest::newRow("fits beside the right text") << 32 << text("abcdefghijklmnopqrstuvwx") << text("$5.00")
                                                << Lines { "abcdefghijklmnopqrstuvwx   $5.00" };
    QTest::newRow("wraps at the room the right text leaves")
        << 32 << text("abcdefghijklmnopqrstuvwxyABCDEFGHIJKLMNO") << text("$5.00")
        << Lines { "abcdefghijklmnopqrstuvwxy  $5.00", "ABCDEFGHIJKLMNO" };
    QTest::newRow("without a right text wraps at the width")
        << 5 << text("abcdefghijk") << none << Lines { "abcde", "fghij", "k" };
    QTest::newRow("an empty right text is no right column")
        << 5 << text("abcdefg") << text("") << Lines { "abcde", "fg" };
    QTest::newRow("a wrapped piece loses its leading blank")
        << 10 << text("abcdefghij klm") << none << Lines { "abcdefghij", "klm" };
    QTest::newRow("a piece of blanks prints nothing")
        << 3 << text("ab    cd") << none << Lines { "ab", "cd" };
    QTest::newRow("right text of width - 2 leaves no room")
        << 10 << text("x") << text("12345678") << Lines {};
    QTest::newRow("right text of width - 3 leaves one")
        << 10 << text("xy") << text("1234567") << Lines { "x  1234567", "y" };
    QTest::newRow("an empty left text hides the right one") << 10 << text("") << text("$1") << Lines {};
    QTest::newRow("right text alone at the right edge")
        << 10 << none << text("$1.00") << Lines { "     $1.00" };
    QTest::newRow("right text alone as wide as the docket")
        << 10 << none << text("0123456789") << Lines { "0123456789" };
    QTest::newRow("right text alone wider than the docket") << 10 << none << text("0123456789A") << Lines {};
    QTest::newRow("neither text") << 10 << none << none << Lines {};
    QTest::newRow("markup counts one character each")
        << 20 << text("Fish & Chips <L>") << text("$9") << Lines { "Fish & Chips <L>  $9" };
    QTest::newRow("a character outside the BMP counts once")
        << 2 << text("🍔🍔🍔") << none << Lines { "🍔🍔", "🍔" };
    QTest::newRow("control characters print as blanks")
        << 10 << text("a\nb\tc\x01") << none << Lines { "a b c" };
    QTest::newRow("zero width") << 0 << text("a") << none << Lines {};
}

void TestDocket::generateXMLLine()
{
    QFETCH(int, width);
    QFETCH(std::optional<QString>, left);
    QFETCH(std::optional<QString>, right);
    QFETCH(Lines, lines);
    CorvellaPOSService writer;
    Lines actual;
    for (const CorvellaPOSService::DocketItem &item : writer.generateXMLLine(left, right, width)) {
        QCOMPARE(item.kind, CorvellaPOSService::DocketItem::Line);
        actual << item.text;
    }
    QCOMPARE(actual, lines);
}

void TestDocket::orderDate_data()
{
    QTest::addColumn<QDateTime>("time");
    QTest::addColumn<QString>("text");
    QTest::newRow("afternoon") << QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)) << "05/03/24 02:07:09 PM";
    QTest::newRow("just after midnight")
        << QDateTime(QDate(2000, 1, 1), QTime(0, 5, 0)) << "01/01/00 12:05:00 AM";
    QTest::newRow("noon") << QDateTime(QDate(2031, 11, 30), QTime(12, 0, 0)) << "30/11/31 12:00:00 PM";
    QTest::newRow("before noon") << QDateTime(QDate(1999, 12, 31), QTime(11, 59, 59))
                                 << "31/12/99 11:59:59 AM";
}

void TestDocket::orderDate()
{
    QFETCH(QDateTime, time);
    QFETCH(QString, text);
    QCOMPARE(CorvellaPOSService::formatOrderDate(time), text);
}

QTEST_GUILESS_MAIN(TestDocket)
#include "tst_docket.moc"
