/*
 * Accepts orders through CorvellaPOSService and checks the docket files, log lines and staff
 * notice that come out. DocketFixture wires the parts together: the writer reads VendorSettings at
 * each accept, lays out the order from a template file or the built-in one, and writes
 * receipt_<id>.xml to the output folder. A failed write goes to DocketFailureNotice, which shows
 * it in the StatusAreaPresenter. Layouts are compared with golden files in the test data folder,
 * and real files, FIFOs, small mounts and process limits provoke the failures. The last tests call
 * the line wrapping and the date format directly.
 */
#include "PrivateMount.h"
#include "TestFiles.h"
#include "TestPlatform.h"
#include "model/OrderModel.h"
#include "presenter/DocketFailureNotice.h"
#include "presenter/StatusAreaPresenter.h"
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
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#endif

// Allows an optional text as a test data column, so that a row can tell an absent text from an
// empty one.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// Returns the first order of a fixture file. A missing or empty fixture aborts the program, since
// a helper that returns a value cannot use the Qt Test checks, which return void.
OrderModelPtr loadOrder(const QString &name)
{
    const auto orders = OrderModel::fromJSON(QString::fromUtf8(fileBytes(docketDataPath(name))));
    if (!orders || orders->isEmpty())
        qFatal("fixture %s holds no order", qPrintable(name));
    return orders->first();
}

// Parses the fixture anew at each call, so setting the id on one order does not change another.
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
    const QString expectedPath = docketDataPath(expectedName);
    // In update mode nothing is compared: the result only tells whether the file was written. The
    // new golden file has to be read by a person.
    if (qEnvironmentVariableIntValue("CORVELLA_UPDATE_GOLDEN") == 1) {
        QFile out(expectedPath);
        return out.open(QIODevice::WriteOnly) && out.write(actual) == actual.size();
    }
    const QByteArray expected = fileBytes(expectedPath);
    if (actual == expected)
        return true;
    // Deleted when the function returns, so the diff has to finish and be read before that.
    QTemporaryDir scratch;
    const QString actualPath = scratch.filePath(expectedName + QStringLiteral(".actual"));
    QFile out(actualPath);
    if (out.open(QIODevice::WriteOnly))
        out.write(actual);
    // Closing flushes the text to disc; diff would otherwise see a short or empty file.
    out.close();
    QProcess diff;
    // Brings diff's own error messages into the same output, so they show up in the test message
    // too.
    diff.setProcessChannelMode(QProcess::MergedChannels);
    diff.start(QStringLiteral("diff"), { QStringLiteral("-u"), expectedPath, actualPath });
    diff.waitForFinished();
    *message
        = QStringLiteral("docket differs from %1:\n%2").arg(expectedName, QString::fromUtf8(diff.readAll()));
    // Without a diff program the message falls back to the whole actual docket.
    if (diff.error() == QProcess::FailedToStart)
        *message += QStringLiteral("actual:\n") + QString::fromUtf8(actual);
    return false;
}

// A signed-in writer with the point-of-sale mode 1 and its own empty output folder.
struct DocketFixture
{
    DocketFixture()
    {
        // The pointer is not owned here and is not deleted. The tests change the settings through
        // it while the writer is in use.
        settings = VendorSettings::loadOrCreate();
        settings->setPosIntegrationMode(VendorSettings::VENDOR_SETTINGS_POS_INTEGRATION_MODE_IMPOS);
        settings->setPosIntegrationOutputDir(QDir::toNativeSeparators(output.path()));
        // A fixed clock, as a docket can print the time and the golden files are compared byte for
        // byte.
        writer.setCurrentDateTimeSource([] { return QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)); });
    }
    // An empty name sets no template, which selects the built-in one. Any other name becomes the
    // full path of a file in the test data.
    void useTemplate(const QString &name)
    {
        settings->setPosIntegrationReceiptTemplateFilename(name.isEmpty() ? QString() : docketDataPath(name));
    }
    QByteArray docket(const QString &soId) const
    {
        return fileBytes(output.filePath(QStringLiteral("receipt_%1.xml").arg(soId)));
    }

    // The text that staff see for lost dockets, looked up by the key of the notice.
    QString notice() const { return statusArea.text(DocketFailureNotice::KEY); }

    // Members are built in this order, and that matters: the platform comes before the settings
    // are loaded in the constructor body, the notice takes the address of the status area, and the
    // writer takes that of the notice. Destruction runs the other way, so no pointer outlives its
    // target.
    TestPlatform platform;
    QTemporaryDir output;
    VendorSettings *settings = nullptr;
    StatusAreaPresenter statusArea;
    DocketFailureNotice failureNotice { &statusArea };
    CorvellaPOSService writer { &failureNotice };
};

// Rewrites an existing file in place, which keeps its inode. The template tests depend on that
// when they change one property at a time.
void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size())
        qFatal("cannot write %s", qPrintable(path));
}

// The modification time to the nanosecond, and setting it back: a template rewritten within
// one clock tick must still count as the same file or as another, as the test needs.
timespec modificationTime(const QString &path)
{
    struct stat status
    {
    };
    ::stat(QFile::encodeName(path).constData(), &status);
    return status.st_mtim;
}

void setModificationTime(const QString &path, timespec time)
{
    // The first entry is the access time, the second the modification time; both get the same
    // value.
    const timespec times[2] = { time, time };
    ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0);
}

// Collects every message logged while it lives.
struct LogCapture
{
    // Takes over the process-wide Qt message handler and puts the former one back on destruction.
    // The handler does not pass messages on, so they do not appear in the test output meanwhile.
    LogCapture() { previous = qInstallMessageHandler(&LogCapture::handler); }
    ~LogCapture() { qInstallMessageHandler(previous); }
    static void handler(QtMsgType, const QMessageLogContext &, const QString &message)
    {
        lines().append(message);
    }
    // A Qt message handler is a plain function without an object, so the lines live in a static
    // list. They outlast the capture and can be checked after it, but each test has to clear them
    // first.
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
    void templateIsReadAgainWhenItChanged_data();
    void templateIsReadAgainWhenItChanged();
    void templateThatIsNoRegularFileFallsBackWithAWarning_data();
    void templateThatIsNoRegularFileFallsBackWithAWarning();
    void docketPastItsLimitIsLaidOutFromTheBuiltInTemplate_data();
    void docketPastItsLimitIsLaidOutFromTheBuiltInTemplate();

    void modesOtherThanOneWriteNothing_data();
    void modesOtherThanOneWriteNothing();
    void folderNotSetWritesNothingAnywhere_data();
    void folderNotSetWritesNothingAnywhere();
    void unwritableFolderIsReported_data();
    void unwritableFolderIsReported();
    void readOnlyOrFullFolderIsReportedAndTheNextAcceptTriesAgain_data();
    void readOnlyOrFullFolderIsReportedAndTheNextAcceptTriesAgain();
    void noticeCountsDocketsLostSinceStaffDismissedIt();
    void unsafeOrderIdWritesNoDocket_data();
    void unsafeOrderIdWritesNoDocket();
    void acceptAgainReplacesTheDocketWhole();
    void newDocketIsReadableByOthersUnderAnyUmask();
    void fullDiscLeavesNoPartialDocket();

    void generateXMLLine_data();
    void generateXMLLine();
    void orderDate_data();
    void orderDate();
};

// Each row names a template, an order and the golden file. An empty template name means the
// built-in template.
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
    // This row and the two after it expect the same file as the first row: a template that cannot
    // be used must give exactly the built-in layout.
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
    // The docket is the only file left in the folder, so a temporary file that was not cleaned up
    // fails the test.
    QCOMPARE(filesIn(f.output.path()), QStringList { QStringLiteral("receipt_%1.xml").arg(order->so_id) });
    // Reads the docket through an XML parser as well. In update mode the golden comparison passes
    // whatever was written, so this check still catches broken markup.
    QXmlStreamReader reader(docket);
    while (!reader.atEnd())
        reader.readNext();
    QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
}

void TestDocket::relativeTemplateNameLiesInDocuments()
{
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    // Both variables count: Qt takes the Documents folder from the home folder, unless
    // user-dirs.dirs in the configuration folder names another one. Redirecting both keeps the
    // user's own folders out of the test.
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QVERIFY(QDir().mkpath(documents + QStringLiteral("/pos")));
    // This template has an output unlike the built-in one, so the comparison at the end proves
    // that the file was found.
    QVERIFY(QFile::copy(docketDataPath(QStringLiteral("template-nothing-readable.xml")),
        documents + QStringLiteral("/pos/t.xml")));

    DocketFixture f;
    f.settings->setPosIntegrationReceiptTemplateFilename(QStringLiteral("pos/t.xml"));
    f.writer.onAcceptOrder(orderWithId(QStringLiteral("12")));

    // Put back before the comparison, because a failing QCOMPARE returns at once and later tests
    // would keep the temporary home.
    qputenv("HOME", oldHome);
    qputenv("XDG_CONFIG_HOME", oldConfig);
    QCOMPARE(f.docket(QStringLiteral("12")),
        fileBytes(docketDataPath(QStringLiteral("expected-nothing-readable.xml"))));
}

void TestDocket::templateIsReadAgainWhenItChanged_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("readAgain");
    // Rewritten in place with text of the same size and the old time: no sign of a change,
    // so the parsed template is used again (a large one took seconds to read).
    QTest::newRow("nothing to see") << "none" << false;
    QTest::newRow("modification time") << "mtime" << true;
    QTest::newRow("size") << "size" << true;
    QTest::newRow("inode") << "inode" << true;
    QTest::newRow("path in the settings") << "path" << true;
}

// Accepts one order, changes one property of the template file and accepts another. The word
// printed in the second docket tells which template text was used.
void TestDocket::templateIsReadAgainWhenItChanged()
{
    QFETCH(QString, change);
    QFETCH(bool, readAgain);
    DocketFixture f;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("template.xml"));
    // "first" and "other" have five letters each, so the two templates are equal in size and only
    // the wanted property differs.
    const QByteArray first = "<docket><line>first {{order_number}}</line></docket>";
    const QByteArray other = "<docket><line>other {{order_number}}</line></docket>";
    writeFile(path, first);
    f.settings->setPosIntegrationReceiptTemplateFilename(path);
    f.writer.onAcceptOrder(orderWithId(QStringLiteral("1")));
    const timespec time = modificationTime(path);

    if (change == "none" || change == "mtime") {
        writeFile(path, other);
        // One nanosecond more is enough to count as a change. The remainder keeps the field below
        // a full second: 999999999 becomes 0, which still differs from the old time.
        setModificationTime(
            path, change == "none" ? time : timespec { time.tv_sec, (time.tv_nsec + 1) % 1000000000 });
    } else if (change == "size") {
        // One line break more, with the old time set again, leaves the size as the sign of the
        // change.
        writeFile(path, other + "\n");
        setModificationTime(path, time);
    } else if (change == "inode") {
        // The new file exists beside the old one before it is renamed over it, so it must have
        // another inode. Size and time are the same as before.
        writeFile(path + ".new", other);
        setModificationTime(path + ".new", time);
        QVERIFY(
            ::rename(QFile::encodeName(path + ".new").constData(), QFile::encodeName(path).constData()) == 0);
    } else if (change == "path") {
        // The first template stays as it is; the setting now points to a different file of equal
        // size and time.
        const QString copy = folder.filePath(QStringLiteral("copy.xml"));
        writeFile(copy, other);
        setModificationTime(copy, time);
        f.settings->setPosIntegrationReceiptTemplateFilename(copy);
    }
    f.writer.onAcceptOrder(orderWithId(QStringLiteral("2")));

    QCOMPARE(f.docket(QStringLiteral("1")),
        QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<docket cut=\"full\">\n  <line>first "
                   "1</line>\n</docket>"));
    // The whole docket is compared, down to the root element with its cut attribute, which the
    // template does not give.
    QCOMPARE(f.docket(QStringLiteral("2")),
        QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<docket cut=\"full\">\n  <line>")
            + (readAgain ? "other" : "first") + " 2</line>\n</docket>");
}

void TestDocket::templateThatIsNoRegularFileFallsBackWithAWarning_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    // /dev/zero never ends and a FIFO blocks whoever opens it: neither may stall an accept.
    QTest::newRow("endless device") << "/dev/zero"
                                    << "it is not a regular file";
    QTest::newRow("FIFO") << "fifo"
                          << "it is not a regular file";
    QTest::newRow("folder") << "folder"
                            << "it is a folder, not a file";
    QTest::newRow("larger than 1 MB") << "large"
                                      << "it is larger than 1048576 bytes";
    QTest::newRow("missing") << "missing"
                             << "No such file or directory";
    QTest::newRow("not well-formed") << "malformed"
                                     << "it is not well-formed XML";
}

void TestDocket::templateThatIsNoRegularFileFallsBackWithAWarning()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    DocketFixture f;
    QTemporaryDir folder;
    // A kind that starts with a slash is a real path. The others name an entry in the temporary
    // folder, and for "missing" none is created.
    QString path = kind.startsWith(u'/') ? kind : folder.filePath(kind);
    if (kind == "fifo") {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == "folder") {
        QVERIFY(QDir().mkpath(path));
    } else if (kind == "large") {
        // A well-formed template one byte past the limit.
        QByteArray xml = "<docket><line>large</line></docket>";
        // XML allows blanks after the root element, so the template stays well-formed and its size
        // is the only reason to refuse it. The file comes to exactly the limit plus one byte.
        xml += QByteArray(RegularFile::MAX_SMALL_FILE_SIZE + 1 - xml.size(), ' ');
        writeFile(path, xml);
    } else if (kind == "malformed") {
        path = docketDataPath(QStringLiteral("template-malformed.xml"));
    }
    f.settings->setPosIntegrationReceiptTemplateFilename(path);
    const OrderModelPtr order = loadOrder(QStringLiteral("order-one-product.json"));

    // The list is shared by all tests and still holds the lines of earlier ones.
    LogCapture::lines().clear();
    {
        LogCapture capture;
        f.writer.onAcceptOrder(order);
        // The same unusable template is reported once, not at every accept.
        f.writer.onAcceptOrder(order);
    }
    // Comparing the whole list shows that the two accepts together logged one line.
    QCOMPARE(LogCapture::lines(),
        QStringList { QStringLiteral("Docket template \"%1\" not used: %2; using the built-in template")
                          .arg(path, reason) });
    QString message;
    QVERIFY2(
        matchesGolden(f.docket(order->so_id), QStringLiteral("expected-default-one-product.xml"), &message),
        qPrintable(message));
}

// Rows on both sides of the two limits, 10000 lines and 262144 characters. One spaced block gives
// 1002 lines for the order used here, so nine blocks make 9018 lines and ten make 10020.
void TestDocket::docketPastItsLimitIsLaidOutFromTheBuiltInTemplate_data()
{
    QTest::addColumn<QByteArray>("block"); // repeated inside the root
    QTest::addColumn<int>("repeats");
    QTest::addColumn<bool>("overLimit");
    const QByteArray spaced
        = R"(<products><productline spacing="1000">{{product_name}}</productline></products>)";
    // Each capped number is harmless; repeated, they multiply (the measured case: a 950 KB
    // template of such blocks took seconds and gigabytes for one accept).
    QTest::newRow("spaced products, 11,874 times") << spaced << 11874 << true;
    QTest::newRow("spaced products, 10 times") << spaced << 10 << true;
    QTest::newRow("spaced products, 9 times") << spaced << 9 << false;
    // Stays far below the line limit with 300 lines, but 300 times 990 is 297000 characters, which
    // passes the other limit.
    QTest::newRow("wide lines past the characters")
        << QByteArray("<line>" + QByteArray(990, 'x') + "</line>") << 300 << true;
}

void TestDocket::docketPastItsLimitIsLaidOutFromTheBuiltInTemplate()
{
    QFETCH(QByteArray, block);
    QFETCH(int, repeats);
    QFETCH(bool, overLimit);
    DocketFixture f;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("long.xml"));
    // The docket is wide enough for the 990 characters of the long row to stay on one line.
    QByteArray xml = R"(<docket width="1000">)";
    for (int i = 0; i < repeats; ++i)
        xml += block;
    writeFile(path, xml + "</docket>");
    f.settings->setPosIntegrationReceiptTemplateFilename(path);
    const OrderModelPtr order = loadOrder(QStringLiteral("order-one-product.json"));

    LogCapture::lines().clear();
    {
        LogCapture capture;
        // The file name comes back in either case: a docket laid out from the built-in template
        // still counts as written.
        QCOMPARE(f.writer.onAcceptOrder(order), CorvellaPOSService::docketFileName(order->so_id));
    }
    const QByteArray docket = f.docket(order->so_id);
    if (!overLimit) {
        // Below the limit the template is used without a word in the log.
        QCOMPARE(LogCapture::lines(), QStringList());
        QCOMPARE(docket.count("<line"), qsizetype(repeats) * (1 + 1001));
        return;
    }
    QCOMPARE(LogCapture::lines(),
        QStringList { QStringLiteral("Docket for order \"%1\" passes 10000 lines or 262144 characters; "
                                     "using the built-in template")
                          .arg(order->so_id) });
    QString message;
    QVERIFY2(matchesGolden(docket, QStringLiteral("expected-default-one-product.xml"), &message),
        qPrintable(message));
}

void TestDocket::modesOtherThanOneWriteNothing_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("none") << VendorSettings::VENDOR_SETTINGS_POS_INTEGRATION_MODE_NONE;
    QTest::newRow("nupos") << VendorSettings::VENDOR_SETTINGS_POS_INTEGRATION_MODE_NUPOS;
    // A number that is none of the modes named in this test must be treated like "none".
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
    // The name comes from the order id 1000457 in the fixture.
    QCOMPARE(filesIn(f.output.path()), QStringList { QStringLiteral("receipt_1000457.xml") });
}

void TestDocket::folderNotSetWritesNothingAnywhere_data()
{
    QTest::addColumn<QString>("outputDir");
    QTest::newRow("empty, the default") << "";
    // A relative folder is not resolved against the folder the client was started in; it counts as
    // not set.
    QTest::newRow("relative") << "dockets";
    QTest::newRow("current folder") << ".";
}

void TestDocket::folderNotSetWritesNothingAnywhere()
{
    QFETCH(QString, outputDir);
    DocketFixture f;
    QTemporaryDir workingDir;
    // Gives the relative name an existing target, so that a writer which did resolve it would
    // leave a file there and be noticed.
    QVERIFY(QDir().mkpath(workingDir.filePath(QStringLiteral("dockets"))));
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(workingDir.path()));
    f.settings->setPosIntegrationOutputDir(outputDir);

    f.writer.onAcceptOrder(loadOrder(QStringLiteral("order-one-product.json")));

    // The working folder is process-wide, so it is put back before a failing check can leave the
    // function.
    QDir::setCurrent(previous);
    QCOMPARE(filesIn(workingDir.path()), QStringList());
    QCOMPARE(filesIn(workingDir.filePath(QStringLiteral("dockets"))), QStringList());
}

void TestDocket::unwritableFolderIsReported_data()
{
    QTest::addColumn<QString>("subPath");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing folder") << "missing"
                                    << "the docket folder does not exist";
    QTest::newRow("a file, not a folder") << "plain.txt"
                                          << "the docket folder is a file";
    // The parent in this path is a file, so the folder cannot exist, and the reason is the same as
    // for a missing one.
    QTest::newRow("below a file") << "plain.txt/below"
                                  << "the docket folder does not exist";
}

void TestDocket::unwritableFolderIsReported()
{
    QFETCH(QString, subPath);
    QFETCH(QString, reason);
    DocketFixture f;
    // An empty file is present in every row. It serves as the wrong kind of output folder and
    // shows at the end that nothing was written into it.
    QFile plain(f.output.filePath(QStringLiteral("plain.txt")));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    f.settings->setPosIntegrationOutputDir(f.output.filePath(subPath));

    LogCapture::lines().clear();
    // Declared outside the block, so that the result outlives the capture and the checks run with
    // the normal message handler.
    std::optional<QString> written;
    {
        LogCapture capture;
        written = f.writer.onAcceptOrder(loadOrder(QStringLiteral("order-one-product.json")));
    }
    QCOMPARE(written, std::nullopt);
    QCOMPARE(LogCapture::lines(), QStringList { "Docket for order \"1000457\" not written: " + reason });
    // The log names the full id 1000457, while the notice for staff shows its last three digits,
    // 457.
    QCOMPARE(f.notice(), "Dockets not written: 1, last for order 457: " + reason);
    QCOMPARE(filesIn(f.output.path()), QStringList { QStringLiteral("plain.txt") });
    QCOMPARE(fileBytes(plain.fileName()), QByteArray());
}

void TestDocket::readOnlyOrFullFolderIsReportedAndTheNextAcceptTriesAgain_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QString>("reason");
    QTest::newRow("read-only") << true << "the docket folder is read-only";
    QTest::newRow("full") << false << "the disc is full";
}

void TestDocket::readOnlyOrFullFolderIsReportedAndTheNextAcceptTriesAgain()
{
    QFETCH(bool, readOnly);
    QFETCH(QString, reason);
    QString why;
    // Only 64 KB large, so that filling it takes little.
    const std::unique_ptr<PrivateMount> folder = PrivateMount::create(&why, 64 * 1024);
    if (!folder)
        QSKIP(qPrintable("needs a file system of its own to make unwritable: " + why));
    const QString filler = QStringLiteral("filler");
    // Makes the folder unusable before the first accept, either by remounting or by a file that
    // takes up the space.
    QVERIFY2(readOnly ? folder->makeReadOnly(&why) : folder->fill(filler, &why), qPrintable(why));
    DocketFixture f;
    f.settings->setPosIntegrationOutputDir(folder->path());

    QCOMPARE(f.writer.onAcceptOrder(orderWithId(QStringLiteral("1137"))), std::nullopt);
    QCOMPARE(f.writer.onAcceptOrder(orderWithId(QStringLiteral("2137"))), std::nullopt);
    // Two lost dockets share one notice, which names the later order: 2137 is shown as 137.
    QCOMPARE(f.notice(), "Dockets not written: 2, last for order 137: " + reason);
    // Nothing half written is left for the printer.
    QCOMPARE(filesIn(folder->path()), readOnly ? QStringList() : QStringList { filler });

    // Takes back whichever obstacle was set up above.
    QVERIFY2(readOnly ? folder->makeWritable(&why) : QFile::remove(folder->path() + "/" + filler),
        qPrintable(why));
    // Same writer and same settings as before: an earlier failure must not keep it from trying
    // again.
    QCOMPARE(f.writer.onAcceptOrder(orderWithId(QStringLiteral("3137"))), QStringLiteral("receipt_3137.xml"));
    // In the full case this also confirms that the filler is gone and only the new docket is
    // there.
    QCOMPARE(filesIn(folder->path()), QStringList { QStringLiteral("receipt_3137.xml") });
}

void TestDocket::noticeCountsDocketsLostSinceStaffDismissedIt()
{
    DocketFixture f;
    f.settings->setPosIntegrationOutputDir(f.output.filePath(QStringLiteral("missing")));
    for (const char *id : { "1001", "1002", "1003" })
        f.writer.onAcceptOrder(orderWithId(QString::fromLatin1(id)));
    QCOMPARE(f.notice(),
        QStringLiteral("Dockets not written: 3, last for order 003: the docket folder does not exist"));
    // Three losses update one row instead of adding three, because they go under one key.
    QCOMPARE(f.statusArea.count(), 1);

    // Dismissing removes the row and also starts the count again: the fourth loss is reported as
    // 1, not 4.
    f.statusArea.dismiss(DocketFailureNotice::KEY);
    QVERIFY(!f.statusArea.contains(DocketFailureNotice::KEY));
    // With no folder set the docket counts as lost as well, but with a reason of its own.
    f.settings->setPosIntegrationOutputDir(QString());
    f.writer.onAcceptOrder(orderWithId(QStringLiteral("1004")));
    QCOMPARE(
        f.notice(), QStringLiteral("Dockets not written: 1, last for order 004: no docket folder is set"));
    const QModelIndex row = f.statusArea.index(0);
    QCOMPARE(row.data(StatusAreaPresenter::LevelRole).toString(), QStringLiteral("warning"));
    QCOMPARE(row.data(StatusAreaPresenter::DismissableRole).toBool(), true);
}

void TestDocket::unsafeOrderIdWritesNoDocket_data()
{
    QTest::addColumn<QString>("soId");
    QTest::newRow("parent folder") << "../1234";
    QTest::newRow("slash") << "12/34";
    QTest::newRow("backslash") << "12\\34";
    // A dot inside the id leads to no other folder, yet it is refused: the rule admits certain
    // characters and does not look for dangerous ones.
    QTest::newRow("dot") << "12.34";
    QTest::newRow("blank") << "12 34";
    QTest::newRow("empty") << "";
    // é is a letter, but only ASCII ones are accepted.
    QTest::newRow("letters beyond ASCII") << "12é";
}

void TestDocket::unsafeOrderIdWritesNoDocket()
{
    QFETCH(QString, soId);
    DocketFixture f;
    // The output folder lies one level down, so the checks below can look for stray files both in
    // it and in its parent.
    QVERIFY(QDir(f.output.path()).mkdir(QStringLiteral("sub")));
    f.settings->setPosIntegrationOutputDir(f.output.filePath(QStringLiteral("sub")));

    LogCapture::lines().clear();
    {
        LogCapture capture;
        f.writer.onAcceptOrder(orderWithId(soId));
    }
    QCOMPARE(LogCapture::lines().size(), 1);
    // Only the end is compared, which leaves open how the log prints the odd id.
    QVERIFY2(LogCapture::lines().first().endsWith(" not written: the order id is not a safe file name"),
        qPrintable(LogCapture::lines().first()));
    QCOMPARE(filesIn(f.output.path()), QStringList());
    QCOMPARE(filesIn(f.output.filePath(QStringLiteral("sub"))), QStringList());
}

void TestDocket::acceptAgainReplacesTheDocketWhole()
{
    DocketFixture f;
    const OrderModelPtr order = loadOrder(QStringLiteral("order-one-product.json"));
    f.writer.onAcceptOrder(order);
    // The id stays the same, so the second accept writes to the same file name with different
    // content.
    order->customer_name = QStringLiteral("Alex");
    f.writer.onAcceptOrder(order);

    QCOMPARE(filesIn(f.output.path()), QStringList { QStringLiteral("receipt_1000457.xml") });
    QVERIFY(f.docket(QStringLiteral("1000457")).contains("<line>Customer.: Alex</line>"));
    // Readable by the printing integration, whichever account it runs under.
    QVERIFY(
        QFileInfo(f.output.filePath(QStringLiteral("receipt_1000457.xml"))).permissions() & QFile::ReadOther);
}

void TestDocket::newDocketIsReadableByOthersUnderAnyUmask()
{
    DocketFixture f;
    // Under this mask a file created in the usual way comes out as 0600, closed to other accounts.
    // The mask applies to the whole process and is put back right after the accept.
    const mode_t previous = ::umask(077);
    f.writer.onAcceptOrder(orderWithId(QStringLiteral("77")));
    ::umask(previous);
    struct stat status
    {
    };
    QCOMPARE(
        ::stat(QFile::encodeName(f.output.filePath(QStringLiteral("receipt_77.xml"))).constData(), &status),
        0);
    // The mask 07777 drops the file type bits from the mode, and the rest must be exactly 0644:
    // writable for the owner alone, readable for all.
    QCOMPARE(status.st_mode & 07777, mode_t(0644));
}

void TestDocket::fullDiscLeavesNoPartialDocket()
{
#ifndef Q_OS_UNIX
    QSKIP("needs a file size limit to make writes fail");
#else
    DocketFixture f;
    const OrderModelPtr order = loadOrder(QStringLiteral("order-one-product.json"));
    // Writes a complete docket first, so that the failing accept has something it could damage.
    f.writer.onAcceptOrder(order);
    const QByteArray first = f.docket(QStringLiteral("1000457"));
    QVERIFY(!first.isEmpty());

    // A file size limit fails writes past it as a full disc does.
    rlimit previous {};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &previous), 0);
    // Passing the limit raises SIGXFSZ, which ends the process by default. Once it is ignored, the
    // write returns an error instead.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = previous;
    // Only the soft limit is lowered. The hard one stays, since an ordinary process could not
    // raise it again afterwards.
    small.rlim_cur = 100;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    order->customer_name = QStringLiteral("Alex");
    f.writer.onAcceptOrder(order);
    // Lifted before the checks, because the limit also holds for what the test itself writes to
    // files.
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, oldHandler);

    QCOMPARE(filesIn(f.output.path()), QStringList { QStringLiteral("receipt_1000457.xml") });
    // The old docket is still there byte for byte, so the new text cannot have been written
    // straight into it.
    QCOMPARE(f.docket(QStringLiteral("1000457")), first);
#endif
}

// Expected lines for a left text, a right text and a width. Beside a right text the left one gets
// the width less the right text and two blanks: with 32 and "$5.00" that is 25 characters. Only
// the first line carries the right text.
void TestDocket::generateXMLLine_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<std::optional<QString>>("left");
    QTest::addColumn<std::optional<QString>>("right");
    QTest::addColumn<Lines>("lines");
    // An absent text, which is not the same as text(""): an absent left text still lets the right
    // one print, an empty one does not.
    const std::optional<QString> none;
    const auto text = [](const char *s) { return std::optional<QString>(QString::fromUtf8(s)); };

    // 24 letters and 5 characters on the right leave 3 blanks to fill the width of 32.
    QTest::newRow("fits beside the right text") << 32 << text("abcdefghijklmnopqrstuvwx") << text("$5.00")
                                                << Lines { "abcdefghijklmnopqrstuvwx   $5.00" };
    QTest::newRow("wraps at the room the right text leaves")
        << 32 << text("abcdefghijklmnopqrstuvwxyABCDEFGHIJKLMNO") << text("$5.00")
        << Lines { "abcdefghijklmnopqrstuvwxy  $5.00", "ABCDEFGHIJKLMNO" };
    QTest::newRow("without a right text wraps at the width")
        << 5 << text("abcdefghijk") << none << Lines { "abcde", "fghij", "k" };
    QTest::newRow("an empty right text is no right column")
        << 5 << text("abcdefg") << text("") << Lines { "abcde", "fg" };
    // The second piece is " klm"; without the trim the line would start with a blank.
    QTest::newRow("a wrapped piece loses its leading blank")
        << 10 << text("abcdefghij klm") << none << Lines { "abcdefghij", "klm" };
    // Cut by threes the text gives "ab ", three blanks and "cd". The middle piece is dropped and
    // does not become an empty line.
    QTest::newRow("a piece of blanks prints nothing")
        << 3 << text("ab    cd") << none << Lines { "ab", "cd" };
    // 10 less 8 less 2 leaves no room on the left, so nothing is printed, not even the right text.
    QTest::newRow("right text of width - 2 leaves no room")
        << 10 << text("x") << text("12345678") << Lines {};
    // 10 less 7 less 2 leaves one character, so "xy" takes two lines.
    QTest::newRow("right text of width - 3 leaves one")
        << 10 << text("xy") << text("1234567") << Lines { "x  1234567", "y" };
    QTest::newRow("an empty left text hides the right one") << 10 << text("") << text("$1") << Lines {};
    QTest::newRow("right text alone at the right edge")
        << 10 << none << text("$1.00") << Lines { "     $1.00" };
    QTest::newRow("right text alone as wide as the docket")
        << 10 << none << text("0123456789") << Lines { "0123456789" };
    QTest::newRow("right text alone wider than the docket") << 10 << none << text("0123456789A") << Lines {};
    QTest::newRow("neither text") << 10 << none << none << Lines {};
    // 16 characters, 2 blanks and "$9" fill the width of 20 exactly. Counting the escaped forms
    // such as &amp; would wrap the line too early.
    QTest::newRow("markup counts one character each")
        << 20 << text("Fish & Chips <L>") << text("$9") << Lines { "Fish & Chips <L>  $9" };
    // The sign takes two UTF-16 units in a QString. Counting units would put one on a line of
    // width 2, or cut a pair in half.
    QTest::newRow("a character outside the BMP counts once")
        << 2 << text("🍔🍔🍔") << none << Lines { "🍔🍔", "🍔" };
    // The last control character also turns into a blank and is then trimmed from the end of the
    // line.
    QTest::newRow("control characters print as blanks")
        << 10 << text("a\nb\tc\x01") << none << Lines { "a b c" };
    // No width gives no lines; cutting off pieces of length zero would never come to an end.
    QTest::newRow("zero width") << 0 << text("a") << none << Lines {};
}

void TestDocket::generateXMLLine()
{
    QFETCH(int, width);
    QFETCH(std::optional<QString>, left);
    QFETCH(std::optional<QString>, right);
    QFETCH(Lines, lines);
    // Needs no settings, clock or notice, since the line layout works from its arguments alone.
    CorvellaPOSService writer;
    Lines actual;
    for (const CorvellaPOSService::DocketItem &item : writer.generateXMLLine(left, right, width)) {
        // The wrapping must yield plain lines only, and the kind is checked before the text is
        // collected.
        QCOMPARE(item.kind, CorvellaPOSService::DocketItem::Line);
        actual << item.text;
    }
    QCOMPARE(actual, lines);
}

// Day before month, a year of two digits and a 12-hour clock: 14:07:09 on 5 March 2024 becomes
// 05/03/24 02:07:09 PM.
void TestDocket::orderDate_data()
{
    QTest::addColumn<QDateTime>("time");
    QTest::addColumn<QString>("text");
    QTest::newRow("afternoon") << QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)) << "05/03/24 02:07:09 PM";
    // Hour 0 is written as 12 AM, not as 00.
    QTest::newRow("just after midnight")
        << QDateTime(QDate(2000, 1, 1), QTime(0, 5, 0)) << "01/01/00 12:05:00 AM";
    // Noon stays 12 and is already PM; taking 12 off every afternoon hour would print 00.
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

// Runs without a display, but with the core application object.
QTEST_GUILESS_MAIN(TestDocket)
#include "tst_docket.moc"
