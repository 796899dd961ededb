// How the receipt printer stand-in reads ESC/POS and lays it on paper: each command it
// knows, each it refuses, what is cut off at the end, and the status answers.

#include "EscPosReader.h"
#include "ReceiptRenderer.h"

#include <QStringEncoder>
#include <QTest>

namespace {
// Encodes text one byte a character, as the printer's code page has it, so umlauts, accents and
// the euro sign each arrive as a single high byte. IBM858 is not among the encodings Qt has built
// in, so Qt needs its ICU support to find it.
QByteArray pc858(const QString &text)
{
    QStringEncoder encoder("IBM858");
    return encoder.encode(text);
}

// Builds ESC, command letter, parameter. The parameter is appended as a char, so esc('!', 0)
// really ends in a zero byte, which a C string literal would lose.
QByteArray esc(char command, quint8 n)
{
    return QByteArray("\x1b") + command + char(n);
}

// Builds GS V m. For m = 66 the command has one more byte, the feed, which the caller must append.
QByteArray cut(quint8 m)
{
    return QByteArray("\x1dV") + char(m);
}

const QByteArray ESC_AT("\x1b@");

// The ink's bounding box.
QRect inked(const QImage &image)
{
    // Starts null, and uniting a null rectangle with another gives the other, so the first dark
    // pixel sets the box. A blank image returns the null rectangle.
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Only pixels darker than mid grey count, so faint smoothing at the edge of a glyph
            // does not widen the box.
            if (qGray(image.pixel(x, y)) < 128)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}
}

// Feeds bytes to EscPosReader, takes the ReceiptJob from finish(), and compares what
// ReceiptRenderer makes of it as text or as an image. A slot ending in _data supplies the rows for
// the test of the same name.
class TestEscPos : public QObject
{
    Q_OBJECT

private slots:
    void reads_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text"); // at 58 mm, 32 characters
        QTest::addColumn<QStringList>("problems");

        QTest::newRow("a line") << QByteArray("hello\n") << "hello\n" << QStringList();
        QTest::newRow("German and French text in PC858")
            << esc('t', 19) + pc858(QStringLiteral("Käse-Brötchen groß 3,50 €\nCrème brûlée, Soße\n"))
            << QStringLiteral("Käse-Brötchen groß 3,50 €\nCrème brûlée, Soße\n") << QStringList();
        // The refusal costs only the command: the x after it is still printed. The same message
        // appears on the paper within "[! ...]" and, bare, in the problems.
        QTest::newRow("another code page is refused by name")
            << esc('t', 16) + "x\n"
            << "[! unsupported code page WPC1252: ESC t 16 (0x1B 0x74 0x10)]\nx\n"
            << QStringList { "unsupported code page WPC1252: ESC t 16 (0x1B 0x74 0x10)" };
        // The mode byte is a set of bits: 0x08 bold, 0x10 tall, 0x20 wide. 0x38 is all three, and
        // tall with wide reads as "big".
        QTest::newRow("print modes") << esc('!', 0x08) + "B\n" + esc('!', 0x10) + "T\n" + esc('!', 0x20)
                + "W\n" + esc('!', 0x38) + "X\n" + esc('!', 0) + "p\n"
                                     << "[bold] B\n[tall] T\n[wide] W\n[big bold] X\np\n"
                                     << QStringList();
        QTest::newRow("a style within a line") << "Total " + esc('!', 0x08) + "9,50" + esc('!', 0) + " EUR\n"
                                               << "Total [bold]9,50[plain] EUR\n"
                                               << QStringList();
        // Four characters on 32 columns: centred leaves (32 - 4) / 2 = 14 spaces before them,
        // right-aligned 32 - 4 = 28.
        QTest::newRow("alignment") << esc('a', 1) + "abcd\n" + esc('a', 2) + "abcd\n" + esc('a', 0) + "abcd\n"
                                   << QString(14, ' ') + "abcd\n" + QString(28, ' ') + "abcd\nabcd\n"
                                   << QStringList();
        // 0x30 is tall and wide, so seven characters take 14 columns and (32 - 14) / 2 = 9 spaces
        // go before them.
        QTest::newRow("a centred wide line takes two columns a character")
            << esc('a', 1) + esc('!', 0x30) + "ORDER 7\n"
            << "[big] " + QString(9, ' ') + "ORDER 7\n"
            << QStringList();
        QTest::newRow("alignment out of range")
            << esc('a', 3) + "a\n"
            << "[! unsupported alignment ESC a 3 (0x1B 0x61 0x03)]\na\n"
            << QStringList { "unsupported alignment ESC a 3 (0x1B 0x61 0x03)" };
        QTest::newRow("a long line wraps at the width") << QByteArray(40, 'x') + "\n"
                                                        << QString(32, 'x') + "\n" + QString(8, 'x') + "\n"
                                                        << QStringList();
        // A feed also ends the line in progress, and that line end counts as the first of its
        // three; 3 + 2 gives five line ends in all.
        QTest::newRow("feeds") << "a" + esc('d', 3) + esc('d', 2) << "a\n\n\n\n\n" << QStringList();
        // The 5 after cut(66) is that command's operand: it must neither be read as a control byte
        // nor show as feeds in the text.
        QTest::newRow("every cut, a line before one ended by it")
            << "x" + cut(0) + cut(1) + cut(48) + cut(49) + cut(66) + char(5)
            << "x\n--- cut ---\n--- cut ---\n--- cut ---\n--- cut ---\n--- cut ---\n"
            << QStringList();
        QTest::newRow("init resets style and alignment") << esc('!', 0x08) + esc('a', 2) + ESC_AT + "a\n"
                                                         << "a\n"
                                                         << QStringList();
        // Just ESC and the letter are dropped, so the b behind them is printed as text.
        QTest::newRow("an unknown command")
            << QByteArray("a\n\x1bxb\n") << "a\n[! unsupported command ESC x (0x1B 0x78)]\nb\n"
            << QStringList { "unsupported command ESC x (0x1B 0x78)" };
        QTest::newRow("an unknown control byte")
            << QByteArray("\ra\n") << "[! unsupported command CR (0x0D)]\na\n"
            << QStringList { "unsupported command CR (0x0D)" };
        // The refused cut still takes its operand with it; otherwise the 3 would be reported as a
        // control byte of its own.
        QTest::newRow("a cut it does not make")
            << QByteArray("\x1dV\x41\x03") + "a\n"
            << "[! unsupported command GS V 65 3 (0x1D 0x56 0x41 0x03)]\na\n"
            << QStringList { "unsupported command GS V 65 3 (0x1D 0x56 0x41 0x03)" };
        // 0x89 is 0x80 + 0x08 + 0x01: underline, bold and font B. Each unsupported bit gets its
        // own report, while the bold bit still takes effect.
        QTest::newRow("font B and underline")
            << esc('!', 0x89) + "a\n"
            << "[! unsupported print mode font B: ESC ! 137 (0x1B 0x21 0x89)]\n"
               "[! unsupported print mode underline: ESC ! 137 (0x1B 0x21 0x89)]\n[bold] a\n"
            << QStringList { "unsupported print mode font B: ESC ! 137 (0x1B 0x21 0x89)",
                   "unsupported print mode underline: ESC ! 137 (0x1B 0x21 0x89)" };
        QTest::newRow("a status query it does not answer")
            << QByteArray("\x10\x04\x03") << "[! unsupported command DLE EOT 3 (0x10 0x04 0x03)]\n"
            << QStringList { "unsupported command DLE EOT 3 (0x10 0x04 0x03)" };
        QTest::newRow("a command cut off at the end")
            << QByteArray("a\n\x1b!")
            << "a\n[! incomplete command at the end of the job: ESC ! (0x1B 0x21)]\n"
            << QStringList { "incomplete command at the end of the job: ESC ! (0x1B 0x21)" };
        QTest::newRow("a cut cut off at the end")
            << QByteArray("\x1dV\x42")
            << "[! incomplete command at the end of the job: GS V 66 (0x1D 0x56 0x42)]\n"
            << QStringList { "incomplete command at the end of the job: GS V 66 (0x1D 0x56 0x42)" };
        QTest::newRow("text with no line feed at the end")
            << QByteArray("a\nbc")
            << "a\n[! text without a line feed at the end of the job, not printed: \"bc\"]\n"
            << QStringList { "text without a line feed at the end of the job, not printed: \"bc\"" };
    }
    void reads()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QFETCH(QStringList, problems);
        const ReceiptRenderer paper(58);
        EscPosReader whole;
        // read() returns the answers to status queries. No row holds a query that is answered, so
        // anything here would be a stray reply.
        QVERIFY(whole.read(bytes).isEmpty());
        const ReceiptJob job = whole.finish();
        QCOMPARE(paper.text(job), text);
        QCOMPARE(job.problems, problems);

        // A network printer gets the stream in pieces of any size.
        EscPosReader byByte;
        // Every command is now split between calls, so the reader has to keep its half-read state
        // from one read() to the next.
        for (const char b : bytes)
            byByte.read(QByteArrayView(&b, 1));
        QCOMPARE(paper.text(byByte.finish()), text);
    }

    // 0x12 is the answer with nothing to report. Offline adds 0x08 to the first answer; paper out
    // adds that too, and 0x20 to the second and 0x60 to the third.
    void answersStatusQueries_data()
    {
        QTest::addColumn<bool>("offline");
        QTest::addColumn<bool>("paperOut");
        QTest::addColumn<QByteArray>("answers"); // to DLE EOT 1, 2 and 4
        QTest::newRow("ready") << false << false << QByteArray("\x12\x12\x12");
        QTest::newRow("offline") << true << false << QByteArray("\x1a\x12\x12");
        // Out of paper a printer is offline too, and says why when asked.
        QTest::newRow("paper out") << false << true << QByteArray("\x1a\x32\x72");
    }
    void answersStatusQueries()
    {
        QFETCH(bool, offline);
        QFETCH(bool, paperOut);
        QFETCH(QByteArray, answers);
        EscPosReader reader({ offline, paperOut });
        // Amid a line, at once, and a query that comes in pieces only once it is whole.
        QCOMPARE(reader.read("ab\x10\x04\x01"), answers.first(1));
        // Two bytes of a three-byte query: no answer may go out yet.
        QVERIFY(reader.read("\x10\x04").isEmpty());
        // The first byte completes the pending query 2, then query 4 follows whole, so one call
        // returns both answers in order.
        QCOMPARE(reader.read("\x02\x10\x04\x04"), answers.sliced(1));
        // The queries left no trace in the line they interrupted: "ab" is still one unfinished
        // text.
        QCOMPARE(ReceiptRenderer(58).text(reader.finish()),
            "[! text without a line feed at the end of the job, not printed: \"ab\"]\n");
        EscPosReader queriesOnly({ offline, paperOut });
        queriesOnly.read(QByteArray("\x1b@\x1bt\x13\x10\x04\x01"));
        QVERIFY(queriesOnly.finish().isEmpty()); // nothing for the paper: no job
    }

    void aDeviceFileJobEndsAtEachCut()
    {
        // The second argument makes a cut end the job, as the two jobs below show.
        EscPosReader reader({}, true);
        // The second job is complete only with the zero byte after cut(66), which must not slip
        // into the third.
        reader.read("a\n" + cut(0) + "b\n" + cut(66) + char(0) + "c\n");
        const QList<ReceiptJob> jobs = reader.takeFinishedJobs();
        QCOMPARE(jobs.size(), 2);
        const ReceiptRenderer paper(58);
        QCOMPARE(paper.text(jobs.at(0)), "a\n--- cut ---\n");
        QCOMPARE(paper.text(jobs.at(1)), "b\n--- cut ---\n");
        // Taking the jobs hands them over, so a second call finds none.
        QVERIFY(reader.takeFinishedJobs().isEmpty());
        const ReceiptJob rest = reader.finish();
        QCOMPARE(paper.text(rest), "c\n");
        QCOMPARE(rest.cuts, 0);
    }

    void drawsAtThePapersWidth_data()
    {
        QTest::addColumn<int>("mm");
        QTest::addColumn<int>("dots");
        QTest::newRow("58 mm") << 58 << 384;
        QTest::newRow("80 mm") << 80 << 576;
    }
    void drawsAtThePapersWidth()
    {
        QFETCH(int, mm);
        QFETCH(int, dots);
        const ReceiptRenderer paper(mm);
        // A column is 12 dots: 384 / 12 = 32 and 576 / 12 = 48.
        QCOMPARE(paper.columns(), dots / 12);
        EscPosReader reader;
        // Two characters, centred, double width and height: 48 dots wide, up to 48 high.
        reader.read(esc('a', 1) + esc('!', 0x30) + "MW\n");
        const ReceiptJob big = reader.finish();
        const QImage image = paper.image(big);
        QCOMPARE(image.width(), dots);
        const QRect ink = inked(image);
        // Two double-width characters fill four columns. On 58 mm paper the ink starts no earlier
        // than (32 - 4) / 2 * 12 = dot 168, on 80 mm no earlier than 264.
        const int left = (paper.columns() - 4) / 2 * 12;
        // At normal width the two cells would span 24 dots at most, so more than 36 proves the
        // doubling. QRect::right() is the last dot inside, hence the strict comparison.
        QVERIFY2(ink.left() >= left && ink.right() < left + 48 && ink.width() > 36,
            qPrintable(QString::number(ink.x())));
        QVERIFY2(ink.height() > 24 && ink.height() <= 48, qPrintable(QString::number(ink.height())));

        // The same reader goes on after finish(), with the mode set back explicitly. A plain line
        // is 24 dots high instead of 48, so the image must shrink by exactly 24.
        reader.read(esc('!', 0) + "MW\n");
        QCOMPARE(image.height() - paper.image(reader.finish()).height(), 24);

        // The cut mark runs across the paper.
        reader.read(cut(0));
        const QRect cutInk = inked(paper.image(reader.finish()));
        QCOMPARE(cutInk.left(), 0);
        QCOMPARE(cutInk.right(), dots - 1);
    }
};

// Drawing text needs a GUI application object, which this macro creates before the tests run.
QTEST_MAIN(TestEscPos)
#include "tst_escpos.moc"
