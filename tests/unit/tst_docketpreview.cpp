#include "TestFiles.h"
#include "TestPlatform.h"
#include "ToolRun.h"
#include "service/CorvellaPOSService.h"
#include "service/DocketPreview.h"
#include "settings/VendorSettings.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString DATE = QStringLiteral("2024-03-05T14:07:09");

ToolRun preview(const QStringList &arguments)
{
    return runTool(QStringLiteral(TOOL_EXECUTABLE), arguments);
}

// The docket that the client's writer makes for that order and template at the same time.
QByteArray clientDocket(const QString &orderJson, const QString &templateFile)
{
    TestPlatform platform;
    QTemporaryDir output;
    VendorSettings *settings = VendorSettings::loadOrCreate();
    settings->setPosIntegrationMode(VendorSettings::VENDOR_SETTINGS_POS_INTEGRATION_MODE_IMPOS);
    settings->setPosIntegrationOutputDir(output.path());
    settings->setPosIntegrationReceiptTemplateFilename(templateFile);
    CorvellaPOSService writer;
    writer.setCurrentDateTimeSource([] { return QDateTime::fromString(DATE, Qt::ISODate); });
    const OrderModelPtr order = OrderModel::fromJSON(orderJson)->first();
    writer.onAcceptOrder(*order);
    return fileBytes(output.filePath(QStringLiteral("receipt_%1.xml").arg(order->so_id)));
}

} // namespace

class TestDocketPreview : public QObject
{
    Q_OBJECT
private slots:
    void writesTheClientsDocket_data();
    void writesTheClientsDocket();
    void brokenTemplateGivesLineAndColumn_data();
    void brokenTemplateGivesLineAndColumn();
    void printsTheReceiptAndDrawsIt();
    void orderThatIsNoOrderIsRefused();
};

void TestDocketPreview::writesTheClientsDocket_data()
{
    QTest::addColumn<QString>("orderFile");
    QTest::addColumn<QString>("templateFile");
    QTest::newRow("built-in template, sample order") << QString() << QString();
    QTest::newRow("template file, order file")
        << docketDataPath("order-wrapped-discounts.json") << docketDataPath("template-layout.xml");
}

void TestDocketPreview::writesTheClientsDocket()
{
    QFETCH(QString, orderFile);
    QFETCH(QString, templateFile);
    QTemporaryDir out;
    QStringList args { "--out", out.path(), "--date", DATE };
    if (!orderFile.isEmpty())
        args << "--order" << orderFile;
    if (!templateFile.isEmpty())
        args << "--template" << templateFile;
    const ToolRun run = preview(args);
    QCOMPARE(run.exitCode, 0);

    const QString orderJson
        = orderFile.isEmpty() ? DocketPreview::sampleOrderJson() : QString::fromUtf8(fileBytes(orderFile));
    const QByteArray expected = clientDocket(orderJson, templateFile);
    QVERIFY(!expected.isEmpty());
    const QStringList written = QDir(out.path()).entryList(QDir::Files);
    QCOMPARE(written.size(), 1);
    QCOMPARE(fileBytes(out.filePath(written.first())), expected);
}

void TestDocketPreview::brokenTemplateGivesLineAndColumn_data()
{
    QTest::addColumn<QByteArray>("templateText");
    QTest::addColumn<QString>("where");
    QTest::newRow("tag mismatch") << QByteArray("<docket width=\"32\"><line>unclosed</docket>") << ":1:42: ";
    QTest::newRow("third line") << QByteArray("<docket>\n  <line>a</line>\n  <line b=>x</line>\n</docket>")
                                << ":3:11: ";
    QTest::newRow("empty file") << QByteArray() << ":1:0: ";
}

void TestDocketPreview::brokenTemplateGivesLineAndColumn()
{
    QFETCH(QByteArray, templateText);
    QFETCH(QString, where);
    QTemporaryDir dir;
    const QString path = dir.filePath("broken.xml");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(templateText);
    file.close();

    const ToolRun run = preview({ "--template", path, "--out", dir.filePath("out"), "--date", DATE });
    QCOMPARE(run.exitCode, 3);
    QVERIFY2(run.err.contains(path + where), qPrintable(run.err));
    // What the client does with such a template: the built-in one.
    QCOMPARE(fileBytes(dir.filePath("out/receipt_1000457.xml")),
        clientDocket(DocketPreview::sampleOrderJson(), QString()));
}

void TestDocketPreview::printsTheReceiptAndDrawsIt()
{
    QTemporaryDir out;
    const QString picture = qEnvironmentVariableIsEmpty("CORVELLA_SCREENSHOTS")
        ? out.filePath("receipt.png")
        : qEnvironmentVariable("CORVELLA_SCREENSHOTS") + QStringLiteral("/docket-preview.png");
    const ToolRun run = preview({ "--out", out.path(), "--date", DATE, "--png", picture });
    QCOMPARE(run.exitCode, 0);
    const QStringList lines = run.out.split(u'\n');
    // At the built-in template's width of 32: its rules, and right-hand prices at the edge.
    QVERIFY(lines.contains(QString(32, u'-')));
    QVERIFY(lines.contains(QStringLiteral("Order Total               $12.00")));
    QVERIFY(lines.contains(QStringLiteral("----- cut (full) -----")));

    const QImage image(picture);
    QVERIFY(!image.isNull());
    QVERIFY(image.height() > image.width()); // a till roll, not a page
    // Ink on the paper: some pixels are dark.
    int dark = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            dark += qGray(image.pixel(x, y)) < 100;
    QVERIFY(dark > 100);
}

void TestDocketPreview::orderThatIsNoOrderIsRefused()
{
    QTemporaryDir dir;
    QFile file(dir.filePath("order.json"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("{\"order\": \"none\"}");
    file.close();
    const ToolRun run = preview({ "--order", file.fileName(), "--out", dir.filePath("out") });
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.err.contains(QStringLiteral("is no order")));
    QVERIFY(QDir(dir.filePath("out")).entryList(QDir::Files).isEmpty());
}

QTEST_GUILESS_MAIN(TestDocketPreview)
#include "tst_docketpreview.moc"
