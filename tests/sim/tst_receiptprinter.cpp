// The receipt printer stand-in as the client and the demo meet it: the real program, jobs
// over TCP and through a FIFO, the files it writes, a printer that refuses, and its options.

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

namespace {
QByteArray pc858(const QString &text)
{
    QStringEncoder encoder("IBM858");
    return encoder.encode(text);
}

// The item's name on the left, its price on the right; a name too long for both goes on
// lines of its own first.
QString itemRow(const QString &name, const QString &price, int columns)
{
    QString rows;
    QString rest = name;
    while (rest.size() + 1 + price.size() > columns) {
        const int cut = int(rest.lastIndexOf(' ', columns));
        const int at = cut > 0 ? cut : columns;
        rows += rest.left(at) + '\n';
        rest = rest.mid(at).trimmed();
    }
    return rows + rest + QString(columns - rest.size() - price.size(), ' ') + price + '\n';
}

// A German kitchen docket written by hand, as the client's encoder lays one out.
QByteArray germanDocket(int columns)
{
    const QByteArray rule = QByteArray(columns, '-') + '\n';
    const QByteArray plain = QByteArrayLiteral("\x1b!\x00");
    const QByteArray tallBold = QByteArrayLiteral("\x1b!\x18");
    QByteArray b = QByteArrayLiteral("\x1b@\x1bt\x13\x1b"
                                     "a\x01")
        + tallBold;
    b += pc858("Bestellung 40101\n") + plain + pc858("Demo Café\n");
    b += QByteArrayLiteral("\x1b"
                           "a\x00")
        + rule;
    b += pc858("Kunde: Jürgen Müller\nAbholung: 12:30 Uhr\n") + rule;
    b += tallBold + pc858("Allergie: Nüsse, Sesam!\n") + plain;
    b += pc858(itemRow("2 x Käse-Brötchen", "7,00 €", columns));
    b += pc858(itemRow("1 x Crème brûlée mit Soße", "4,50 €", columns));
    b += pc858(itemRow("1 x Flammkuchen Elsässer Art mit Zwiebeln und Speck", "9,80 €", columns));
    b += rule + "\x1b!\x08" + pc858(itemRow("Summe", "21,30 €", columns)) + plain;
    b += QByteArrayLiteral("\x1b"
                           "d\x03\x1dVB\x00");
    return b;
}

QString readText(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The program, with what it says on standard output read line by line.
class PrinterRun
{
public:
    explicit PrinterRun(const QStringList &args)
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(RECEIPT_PRINTER_EXECUTABLE, args);
    }
    ~PrinterRun()
    {
        m_process.kill();
        m_process.waitForFinished();
    }

    // The next line that begins so, after the last one this returned.
    QString nextLine(const QString &prefix)
    {
        const QDeadlineTimer deadline(30000);
        for (;;) {
            while (m_read < m_lines.size()) {
                const QString line = m_lines.at(m_read++);
                if (line.startsWith(prefix))
                    return line;
            }
            if (deadline.hasExpired() || !m_process.waitForReadyRead(int(deadline.remainingTime())))
                return {};
            m_buffer += QString::fromUtf8(m_process.readAllStandardOutput());
            const qsizetype end = m_buffer.lastIndexOf('\n');
            if (end >= 0) {
                m_lines += m_buffer.left(end).split('\n');
                m_buffer.remove(0, end + 1);
            }
        }
    }

    quint16 port() { return quint16(nextLine("listening on tcp://127.0.0.1:").section(':', -1).toUInt()); }

private:
    QProcess m_process;
    QString m_buffer;
    QStringList m_lines;
    qsizetype m_read = 0;
};

// Sends the bytes as one connection, the way a job goes to a network printer; returns what
// came back before the close.
QByteArray sendJob(quint16 port, const QList<QByteArray> &pieces, qsizetype answers)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(10000))
        return "not connected";
    QByteArray got;
    for (const QByteArray &piece : pieces) {
        socket.write(piece);
        socket.waitForBytesWritten(10000);
    }
    // Waiting to write may have read the answers already.
    for (got += socket.readAll(); got.size() < answers && socket.waitForReadyRead(10000);)
        got += socket.readAll();
    socket.disconnectFromHost();
    if (socket.state() != QAbstractSocket::UnconnectedState)
        socket.waitForDisconnected(10000);
    return got;
}

QString screenshotDir()
{
    const QString dir = qEnvironmentVariable("CORVELLA_SCREENSHOTS", CORVELLA_DEFAULT_SCREENSHOTS);
    QDir().mkpath(dir);
    return dir;
}
}

class TestReceiptPrinter : public QObject
{
    Q_OBJECT

private slots:
    void printsAJobOverTcp_data()
    {
        QTest::addColumn<int>("mm");
        QTest::addColumn<int>("dots");
        QTest::newRow("58 mm") << 58 << 384;
        QTest::newRow("80 mm") << 80 << 576;
    }
    void printsAJobOverTcp()
    {
        QFETCH(int, mm);
        QFETCH(int, dots);
        QTemporaryDir dir;
        PrinterRun printer(
            { "--port", "0", "--width", QString::number(mm), "--out-dir", dir.path(), "--echo" });
        const quint16 port = printer.port();
        QVERIFY(port != 0);
        // The client asks whether the printer is ready before it sends the docket.
        const QByteArray docket = germanDocket(mm == 58 ? 32 : 48);
        QCOMPARE(sendJob(port, { "\x10\x04\x01", docket }, 1), QByteArray("\x12"));

        const QString line = printer.nextLine("printed job ");
        QVERIFY2(
            QRegularExpression("^printed job 1: \\d+ lines, cut$").match(line).hasMatch(), qPrintable(line));
        QCOMPARE(printer.nextLine("Kunde: "), "Kunde: Jürgen Müller"); // the demo shows it so
        const QString text = readText(dir.filePath("job-001.txt"));
        QVERIFY2(text.contains("[tall bold]") && text.contains("Bestellung 40101"), qPrintable(text));
        QVERIFY(text.contains("[tall bold] Allergie: Nüsse, Sesam!\n"));
        QVERIFY(text.contains("Kunde: Jürgen Müller\n"));
        QVERIFY(text.contains("1 x Crème brûlée mit Soße"));
        QVERIFY(text.endsWith("--- cut ---\n"));
        QCOMPARE(line.section(' ', 3, 3).toInt(), text.count('\n') - 1);
        const QImage png(dir.filePath("job-001.png"));
        QCOMPARE(png.width(), dots);
        QVERIFY(png.height() > 20 * 30);
        QVERIFY(
            png.save(QDir(screenshotDir()).filePath(QStringLiteral("receipt-printer-de-%1mm.png").arg(mm))));
    }

    void refusesWhenOfflineOrOutOfPaper_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QByteArray>("answers");
        QTest::addColumn<QString>("said");
        QTest::newRow("offline") << "--offline" << QByteArray("\x1a\x12\x12")
                                 << "refused a job: printer offline, nothing printed";
        QTest::newRow("paper out") << "--paper-out" << QByteArray("\x1a\x32\x72")
                                   << "refused a job: paper out, nothing printed";
    }
    void refusesWhenOfflineOrOutOfPaper()
    {
        QFETCH(QString, option);
        QFETCH(QByteArray, answers);
        QFETCH(QString, said);
        QTemporaryDir dir;
        PrinterRun printer({ "--port", "0", option, "--out-dir", dir.path() });
        const quint16 port = printer.port();
        QCOMPARE(sendJob(port, { "\x10\x04\x01\x10\x04\x02\x10\x04\x04", germanDocket(48) }, 3), answers);
        QCOMPARE(printer.nextLine("refused "), said);
        QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    }

    void printsWhatAFifoGets()
    {
        QTemporaryDir dir;
        const QString fifo = dir.filePath("lp0");
        const QString out = dir.filePath("out");
        QDir().mkpath(out);
        QFile old(QDir(out).filePath("job-007.txt")); // a run before this one
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.close();
        PrinterRun printer({ "--device", fifo, "--width", "58", "--out-dir", out });
        QVERIFY(!printer.nextLine("reading ").isEmpty());

        const auto write = [&fifo](const QByteArray &bytes) {
            QFile device(fifo);
            QVERIFY(device.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
            QCOMPARE(device.write(bytes), bytes.size());
        };
        // Two jobs in one go, each ended by its cut; then one ended by the writer closing.
        write(QByteArrayLiteral("a\n\x1dV\x00"
                                "b\nb\n\x1dV\x01"));
        QCOMPARE(printer.nextLine("printed "), "printed job 8: 1 line, cut");
        QCOMPARE(printer.nextLine("printed "), "printed job 9: 2 lines, cut");
        write("\x1b@c\n");
        QCOMPARE(printer.nextLine("printed "), "printed job 10: 1 line, no cut");
        QCOMPARE(readText(QDir(out).filePath("job-009.txt")), "b\nb\n--- cut ---\n");
        QCOMPARE(readText(QDir(out).filePath("job-010.txt")), "c\n");
        QCOMPARE(QImage(QDir(out).filePath("job-010.png")).width(), 384);
    }

    void reportsAJobItCouldNotRead()
    {
        QTemporaryDir dir;
        PrinterRun printer({ "--port", "0", "--out-dir", dir.path() });
        sendJob(printer.port(), { "a\n\x1bx", "b\n\x1b" }, 0);
        QCOMPARE(printer.nextLine("printed "), "printed job 1: 2 lines, no cut, 2 problems");
        QCOMPARE(readText(dir.filePath("job-001.txt")),
            "a\n[! unsupported command ESC x (0x1B 0x78)]\nb\n"
            "[! incomplete command at the end of the job: ESC (0x1B)]\n");
    }

    void refusesWhatItCannotDo_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("no port and no device") << QStringList {} << 2;
        QTest::newRow("a width there is no paper for") << QStringList { "--port", "0", "--width", "60" } << 2;
        QTest::newRow("a port that is no number") << QStringList { "--port", "x" } << 2;
        QTest::newRow("a device that is no FIFO") << QStringList { "--device", "%dir/plain-file" } << 1;
        QTest::newRow("a port in use") << QStringList { "--port", "%port" } << 1;
    }
    void refusesWhatItCannotDo()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QTemporaryDir dir;
        QFile plain(dir.filePath("plain-file"));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        QTcpServer taken;
        QVERIFY(taken.listen(QHostAddress::LocalHost));
        args.replaceInStrings("%dir", dir.path());
        args.replaceInStrings("%port", QString::number(taken.serverPort()));
        QProcess p;
        p.setWorkingDirectory(dir.path());
        p.start(RECEIPT_PRINTER_EXECUTABLE, args);
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), exitCode);
        QVERIFY(p.readAllStandardError().startsWith("corvella-receipt-printer: "));
    }
};

QTEST_GUILESS_MAIN(TestReceiptPrinter)
#include "tst_receiptprinter.moc"
