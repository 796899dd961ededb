/*
 * Runs the docket preview tool and checks its exit code, printed text and written files. The
 * expected docket isn't stored as text: clientDocket() has CorvellaPOSService write one for the
 * same order, template and time, and the tool's file must match it byte for byte. The remaining
 * tests cover the receipt picture and failing input, where each kind of failure has its own exit
 * code. Files live in temporary directories made per test run, so the tests share no output.
 */
#include "RegularFile.h"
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

#include <sys/stat.h>

namespace {

// Goes to the tool as text and to the client's writer as a parsed QDateTime. Both sides need the
// same instant, or any time printed in the docket would break the byte comparison.
const QString DATE = QStringLiteral("2024-03-05T14:07:09");

ToolRun preview(const QStringList &arguments)
{
    return runTool(QStringLiteral(TOOL_EXECUTABLE), arguments);
}

// The docket that the client's writer makes for that order and template at the same time.
QByteArray clientDocket(const QString &orderJson, const QString &templateFile)
{
    // Set up before the settings are loaded and kept alive until the docket has been read.
    TestPlatform platform;
    QTemporaryDir output;
    VendorSettings *settings = VendorSettings::loadOrCreate();
    settings->setPosIntegrationMode(VendorSettings::VENDOR_SETTINGS_POS_INTEGRATION_MODE_IMPOS);
    settings->setPosIntegrationOutputDir(output.path());
    settings->setPosIntegrationReceiptTemplateFilename(templateFile);
    CorvellaPOSService writer;
    writer.setCurrentDateTimeSource([] { return QDateTime::fromString(DATE, Qt::ISODate); });
    // first() needs a non-empty list, so orderJson must hold at least one order.
    const OrderModelPtr order = OrderModel::fromJSON(orderJson)->first();
    writer.onAcceptOrder(*order);
    // The file is named after the order's so_id, for example receipt_1000457.xml for the sample
    // order. Its bytes are read before output goes out of scope and deletes the directory.
    return fileBytes(output.filePath(QStringLiteral("receipt_%1.xml").arg(order->so_id)));
}

} // namespace

// Qt Test pairs each slot with the one of the same name ending in _data and runs it once per row,
// so renaming one means renaming the other.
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
    void fileThatIsNoRegularFileIsRefused_data();
    void fileThatIsNoRegularFileIsRefused();
};

void TestDocketPreview::writesTheClientsDocket_data()
{
    QTest::addColumn<QString>("orderFile");
    QTest::addColumn<QString>("templateFile");
    // Null strings mean that the option is left off the command line, so the tool falls back on
    // its own order and template.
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
    // Exactly one file may appear. Its name isn't compared here, only its content.
    const QStringList written = QDir(out.path()).entryList(QDir::Files);
    QCOMPARE(written.size(), 1);
    QCOMPARE(fileBytes(out.filePath(written.first())), expected);
}

void TestDocketPreview::brokenTemplateGivesLineAndColumn_data()
{
    QTest::addColumn<QByteArray>("templateText");
    QTest::addColumn<QString>("where");
    // The column is where the parser stopped: 19 characters of opening docket tag, 6 of line tag,
    // 8 of text and 9 of closing tag make 42.
    QTest::newRow("tag mismatch") << QByteArray("<docket width=\"32\"><line>unclosed</docket>") << ":1:42: ";
    // Column 11 of the third line is the > that stands where the quoted value of b would begin.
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
    // Closing flushes the text to disk before the tool opens the file.
    file.close();

    const ToolRun run = preview({ "--template", path, "--out", dir.filePath("out"), "--date", DATE });
    // Exit code 3 reports the broken template, yet a docket is still written, as the comparison
    // below shows.
    QCOMPARE(run.exitCode, 3);
    QVERIFY2(run.err.contains(path + where), qPrintable(run.err));
    // What the client does with such a template: the built-in one.
    QCOMPARE(fileBytes(dir.filePath("out/receipt_1000457.xml")),
        clientDocket(DocketPreview::sampleOrderJson(), QString()));
}

void TestDocketPreview::printsTheReceiptAndDrawsIt()
{
    QTemporaryDir out;
    // With CORVELLA_SCREENSHOTS set, the picture goes to that directory and outlives the test;
    // otherwise it vanishes with the temporary one.
    const QString picture = qEnvironmentVariableIsEmpty("CORVELLA_SCREENSHOTS")
        ? out.filePath("receipt.png")
        : qEnvironmentVariable("CORVELLA_SCREENSHOTS") + QStringLiteral("/docket-preview.png");
    const ToolRun run = preview({ "--out", out.path(), "--date", DATE, "--png", picture });
    QCOMPARE(run.exitCode, 0);
    const QStringList lines = run.out.split(u'\n');
    // At the built-in template's width of 32: its rules, and right-hand prices at the edge.
    QVERIFY(lines.contains(QString(32, u'-')));
    // 11 characters of label, 15 spaces and 6 of price fill the 32 columns.
    QVERIFY(lines.contains(QStringLiteral("Order Total               $12.00")));
    QVERIFY(lines.contains(QStringLiteral("----- cut (full) -----")));

    const QImage image(picture);
    QVERIFY(!image.isNull());
    QVERIFY(image.height() > image.width()); // a till roll, not a page
    // Ink on the paper: some pixels are dark.
    int dark = 0;
    // Stepping by two both ways samples about a quarter of the pixels, so dark counts samples
    // rather than all the ink.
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
    // Valid JSON, so the refusal concerns what it holds and not its syntax.
    file.write("{\"order\": \"none\"}");
    file.close();
    const ToolRun run = preview({ "--order", file.fileName(), "--out", dir.filePath("out") });
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.err.contains(QStringLiteral("is no order")));
    // entryList() is also empty for a directory that doesn't exist, so this holds whether or not
    // the tool created it.
    QVERIFY(QDir(dir.filePath("out")).entryList(QDir::Files).isEmpty());
}

void TestDocketPreview::fileThatIsNoRegularFileIsRefused_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("file"); // "fifo" and "large" are made by the test
    QTest::addColumn<QString>("reason");
    // /dev/zero never reaches an end, so a reader that waits for one would not return.
    QTest::newRow("template /dev/zero") << "--template"
                                        << "/dev/zero"
                                        << "it is not a regular file";
    QTest::newRow("template FIFO") << "--template"
                                   << "fifo"
                                   << "it is not a regular file";
    QTest::newRow("template past the limit") << "--template"
                                             << "large"
                                             << "it is larger than 1048576 bytes";
    QTest::newRow("order /dev/zero") << "--order"
                                     << "/dev/zero"
                                     << "it is not a regular file";
}

void TestDocketPreview::fileThatIsNoRegularFileIsRefused()
{
    QFETCH(QString, option);
    QFETCH(QString, file);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QString path = file;
    if (file == "fifo") {
        path = dir.filePath("template.xml");
        // Opening a FIFO for reading normally blocks until a writer turns up, and none does here.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (file == "large") {
        path = dir.filePath("template.xml");
        QFile large(path);
        QVERIFY(large.open(QIODevice::WriteOnly));
        // The tags add 8 and 9 bytes, putting the file 17 bytes over the limit. It is flushed and
        // closed when large leaves this block, before the tool runs.
        large.write("<docket>" + QByteArray(RegularFile::MAX_SMALL_FILE_SIZE, ' ') + "</docket>");
    }
    // Neither read for ever nor waited on: the run ends with the client's reason.
    const ToolRun run = preview({ option, path, "--out", dir.filePath("out") });
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(QStringLiteral("cannot read %1: %2").arg(path, reason)), qPrintable(run.err));
    QVERIFY(QDir(dir.filePath("out")).entryList(QDir::Files).isEmpty());
}

// A QCoreApplication is enough, since QImage can load and read pixels without a GUI application.
QTEST_GUILESS_MAIN(TestDocketPreview)
#include "tst_docketpreview.moc"
