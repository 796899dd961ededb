// The docket printer stand-in: how a docket file prints, and that every file dropped into
// the folder ends up printed or set aside, never lost.

#include "DocketRenderer.h"
#include "DocketWatcher.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {
// As the client writes it: declaration, two-blank indentation, no line feed at the end.
const QByteArray GOOD = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                        "<docket cut=\"full\">\n"
                        "  <line>CORVELLA ORDER</line>\n"
                        "  <line>Customer.: Fish &amp; Chips &lt;3</line>\n"
                        "  <hr/>\n"
                        "  <line>Flat White - Large, Oat Milk  $5.50</line>\n"
                        "  <line/>\n"
                        "  <hr/>\n"
                        "</docket>";

// Makes the named file hold exactly the given bytes, replacing any earlier content. The file is
// closed when f leaves scope, so the bytes are on disk before the caller goes on. A file that
// can't be opened ends the whole run through qFatal, since a QVERIFY in a free function would only
// leave that function.
void write(const QString &file, const QByteArray &content)
{
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(file));
    f.write(content);
}
}

// The renderer is tested as a plain function from XML bytes to text, the watcher through its
// signals and the folders it moves files to, and the executable as a child process.
class TestDocketPrint : public QObject
{
    Q_OBJECT

private slots:
    void rendersLinesRulesAndCut()
    {
        QString error;
        // The result tests as false when the docket is refused, with the reason in error. The 32
        // is the width asked for, which is a minimum and not a limit, as the next check shows.
        const auto text = DocketRenderer::render(GOOD, 32, &error);
        QVERIFY2(text, qPrintable(error));
        // The longest line, the Flat White one, has 35 characters, so both rules grow from 32 to
        // 35 dashes although the first rule comes before that line. The width therefore has to be
        // known before anything is put out.
        const QString rule(35, '-'); // widened to the longest line
        // Entities come out decoded, the empty line element gives a blank line, and the
        // indentation between elements leaves no trace.
        QCOMPARE(*text,
            "CORVELLA ORDER\n"
            "Customer.: Fish & Chips <3\n"
                + rule
                + "\n"
                  "Flat White - Large, Oat Milk  $5.50\n"
                  "\n"
                + rule
                + "\n"
                  "----- cut (full) -----\n");
    }

    // Without any lines the cut mark is the whole output, with no rule or blank line before it. A
    // docket that names no cut gets a full one.
    void emptyDocketStillCuts()
    {
        QString error;
        QCOMPARE(
            *DocketRenderer::render("<docket cut=\"partial\"/>", 32, &error), "----- cut (partial) -----\n");
        QCOMPARE(*DocketRenderer::render("<docket/>", 32, &error), "----- cut (full) -----\n");
    }

    void malformed_data()
    {
        QTest::addColumn<QByteArray>("xml");
        // Part of the message that must be there. An empty string is contained in every message,
        // so those rows only ask that some reason is given.
        QTest::addColumn<QString>("reasonPart");
        QTest::newRow("empty file") << QByteArray() << "";
        QTest::newRow("cut short") << GOOD.left(GOOD.size() / 2) << "well-formed";
        QTest::newRow("wrong root") << QByteArray("<receipt><line>x</line></receipt>") << "<receipt>";
        QTest::newRow("unknown element")
            << QByteArray("<docket><barcode>1</barcode></docket>") << "<barcode>";
        QTest::newRow("element inside a line") << QByteArray("<docket><line>a<b>c</b></line></docket>") << "";
        QTest::newRow("loose text") << QByteArray("<docket>hello<line>x</line></docket>") << "hello";
        QTest::newRow("unescaped ampersand")
            << QByteArray("<docket><line>Fish & Chips</line></docket>") << "";
    }
    void malformed()
    {
        QFETCH(QByteArray, xml);
        QFETCH(QString, reasonPart);
        QString error;
        QVERIFY(!DocketRenderer::render(xml, 32, &error));
        QVERIFY(!error.isEmpty());
        // On failure the whole message is shown, so a changed wording can be told from a wrong
        // reason.
        QVERIFY2(error.contains(reasonPart), qPrintable(error));
    }

    void printsMovesAndSetsAside()
    {
        QTemporaryDir dir;
        write(dir.filePath("receipt_40101.xml"), GOOD); // there before the start
        write(dir.filePath("receipt_40102.xml"), "<docket><line>oops</docket>");
        write(dir.filePath("receipt_40103.xml.tmp"), GOOD); // still being written elsewhere
        // Well-formed, but its name doesn't follow the receipt pattern, so it must stay where it
        // is.
        write(dir.filePath("notes.xml"), GOOD);
        DocketWatcher watcher(dir.path());
        // Both spies are attached before start(), so that a signal sent during the first scan is
        // counted too.
        QSignalSpy printed(&watcher, &DocketWatcher::printed);
        QSignalSpy rejected(&watcher, &DocketWatcher::rejected);
        QString error;
        QVERIFY(watcher.start(&error));
        // Files written more than a moment ago are printed by the first scan; give a fresh
        // file's settling time a generous limit.
        QTRY_COMPARE_WITH_TIMEOUT(printed.count() + rejected.count(), 2, 10000);
        // The wait adds both counts because either file may be dealt with first. Each spy is then
        // read on its own, which keeps the checks free of that order.
        QCOMPARE(printed.first().at(0).toString(), "receipt_40101.xml");
        QVERIFY(printed.first().at(1).toString().contains("Fish & Chips"));
        QCOMPARE(rejected.first().at(0).toString(), "receipt_40102.xml");
        QVERIFY(!rejected.first().at(1).toString().isEmpty());
        QVERIFY(QFile::exists(dir.filePath("printed/receipt_40101.xml")));
        QVERIFY(QFile::exists(dir.filePath("rejected/receipt_40102.xml")));
        QVERIFY(!QFile::exists(dir.filePath("receipt_40101.xml")));
        QVERIFY(QFile::exists(dir.filePath("receipt_40103.xml.tmp")));
        QVERIFY(QFile::exists(dir.filePath("notes.xml")));

        // A docket that arrives while watching, and the same order's docket again.
        write(dir.filePath("receipt_40101.xml"), GOOD);
        // The spy still holds the first print, so 2 means one more docket.
        QTRY_COMPARE_WITH_TIMEOUT(printed.count(), 2, 10000);
        QVERIFY(QFile::exists(dir.filePath("printed/receipt_40101.xml")));
        // The name is already taken in the printed folder, so the second docket gets "-2" before
        // the extension and the first one is kept.
        QVERIFY(QFile::exists(dir.filePath("printed/receipt_40101-2.xml")));
    }

    void onceModeOfTheExecutable()
    {
        QTemporaryDir dir;
        write(dir.filePath("receipt_7.xml"), GOOD);
        write(dir.filePath("receipt_8.xml"), "not xml at all");
        QProcess p;
        // With --once the program has to work through the folder and end by itself; otherwise the
        // wait below runs out after 30 seconds.
        p.start(DOCKET_PRINT_EXECUTABLE, { "--dir", dir.path(), "--once" });
        QVERIFY(p.waitForFinished(30000));
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        const QString err = QString::fromUtf8(p.readAllStandardError());
        QVERIFY2(out.contains("=== receipt_7.xml ===\nCORVELLA ORDER\n"), qPrintable(out));
        QVERIFY(out.contains("----- cut (full) -----"));
        // Dockets go to standard output and refusals to standard error, so each is looked for in
        // its own stream.
        QVERIFY2(err.contains("rejected receipt_8.xml"), qPrintable(err));
        QCOMPARE(p.exitCode(), 1); // something was set aside
        QVERIFY(QFile::exists(dir.filePath("printed/receipt_7.xml")));
        QVERIFY(QFile::exists(dir.filePath("rejected/receipt_8.xml")));
    }
};

// Runs on a QCoreApplication, so no display is needed while signals and timers still work. The moc
// include has to follow because the Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestDocketPrint)
#include "tst_docketprint.moc"
