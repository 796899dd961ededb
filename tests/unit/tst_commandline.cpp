/*
 * Tests CommandLine::parse in two ways: directly in this process, and by starting the built client
 * and reading its exit code and output. A parse that ends in Run writes the hosts into
 * RuntimeConfig and returns the other settings in its result; one that ends in Exit carries a code
 * and a text and leaves RuntimeConfig alone. As RuntimeConfig is process-wide, init() gives it
 * marker values before each row, which show whether a parse touched it. The client tests are
 * skipped when CORVELLA_VENDOR_EXECUTABLE is not defined.
 */
#include "CommandLine.h"
#include "PrivateMount.h"
#include "RuntimeConfig.h"
#include "TlsTestServer.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

// The options that a command line sets for one run, and the answers that end the run
// before any window exists.
class TestCommandLine : public QObject
{
    Q_OBJECT
private slots:
    // Creates the FIFO that two data functions put into their rows, so it has to run before them,
    // as Qt Test does with this slot.
    void initTestCase();
    void init();
    void optionsReachTheRun();
    void relativeDocketFolderIsStoredAbsolute();
    void defaultsPointAtThePlaceholderService();
    void mistakesEndTheRunAndChangeNothing_data();
    void mistakesEndTheRunAndChangeNothing();
    void helpAndVersion_data();
    void helpAndVersion();
    void qtOptionsAreLeftToQt();
    void clientAnswersWithoutADisplay_data();
    void clientAnswersWithoutADisplay();
    void settingsThatCannotBeStoredEndTheRun();

private:
    // Removed with its content, the FIFO included, when the test object is destroyed.
    QTemporaryDir _scratch;
    // Opening a FIFO blocks until someone writes to it.
    QString _fifo;
};

namespace {
// Puts the program name in front, because the first entry of an argument list is the program and
// not an option.
CommandLine parse(const QStringList &options)
{
    return CommandLine::parse(QStringList { QStringLiteral("corvella-vendor") } + options);
}
} // namespace

void TestCommandLine::initTestCase()
{
    _fifo = _scratch.filePath(QStringLiteral("ca.fifo"));
    QCOMPARE(::mkfifo(QFile::encodeName(_fifo).constData(), 0600), 0);
}

// Marker values that no row passes as an option. Finding "before.example" after a parse means that
// nothing was stored.
void TestCommandLine::init()
{
    RuntimeConfig::setApiHost(QStringLiteral("before.example"));
    RuntimeConfig::setWebBase(QStringLiteral("https://before.example"));
}

void TestCommandLine::optionsReachTheRun()
{
    QString error;
    const TestCertificates *certs = TestCertificates::get(&error);
    QVERIFY2(certs, qPrintable(error));
    const CommandLine c = parse({ "--api-host", "127.0.0.1:8443", "--ca-file", certs->caFile, "--web-base",
        "https://web.test.example/", "--config-dir", "/tmp/profile", "--pos-mode", "1", "--pos-output-dir",
        "/tmp/dockets", "--pos-template", "docket.xml", "--auto-sign-in", "false", "--lang", "de",
        "--fullscreen", "--printer", "tcp://10.0.0.7" });
    QCOMPARE(c.outcome, CommandLine::Outcome::Run);
    // The option gives only host and port; the https scheme and the /1.0 version are added around
    // them.
    QCOMPARE(RuntimeConfig::rootUrl(), QString("https://127.0.0.1:8443/1.0"));
    // Read here, trusted once the application object exists.
    QCOMPARE(c.caFile, certs->caFile);
    // A separate step after parsing: parse() only returns the file name and its bytes, and the
    // certificates enter RuntimeConfig here.
    QVERIFY(RuntimeConfig::setCaCertificates(c.caFile, c.caPem));
    QCOMPARE(RuntimeConfig::caFile(), certs->caFile);
    QCOMPARE(RuntimeConfig::extraCaCertificates().size(), 1);
    // The slash at the end of the option value is dropped.
    QCOMPARE(RuntimeConfig::webBase(), QString("https://web.test.example"));
    QCOMPARE(c.configDir, QString("/tmp/profile"));
    QCOMPARE(c.posMode, std::optional<int>(1));
    QCOMPARE(c.posOutputDir, std::optional<QString>("/tmp/dockets"));
    QCOMPARE(c.posTemplate, std::optional<QString>("docket.xml"));
    QCOMPARE(c.autoSignIn, std::optional<bool>(false));
    QCOMPARE(c.fullscreen, true);
    QCOMPARE(c.printerAddress, std::optional<QString>("tcp://10.0.0.7"));
    QCOMPARE(c.language, QString("de"));
}

void TestCommandLine::relativeDocketFolderIsStoredAbsolute()
{
    // Stored for later runs, which may start in another folder.
    QCOMPARE(parse({ "--pos-output-dir", "dockets/../out" }).posOutputDir,
        std::optional<QString>(QDir::current().absoluteFilePath("out")));
    // An absolute folder is kept, but loses its trailing slash.
    QCOMPARE(
        parse({ "--pos-output-dir", "/srv/dockets/" }).posOutputDir, std::optional<QString>("/srv/dockets"));
    // An empty value stays empty instead of turning into the current folder. It is also not the
    // same as a missing option, which gives no value at all.
    QCOMPARE(parse({ "--pos-output-dir", "" }).posOutputDir, std::optional<QString>(""));
}

void TestCommandLine::defaultsPointAtThePlaceholderService()
{
    const CommandLine c = parse({});
    QCOMPARE(c.outcome, CommandLine::Outcome::Run);
    // Without options the defaults replace the marker host from init(), so parse() stores a host
    // on every run that goes ahead.
    QCOMPARE(RuntimeConfig::rootUrl(), QString("https://api.corvella.example/1.0"));
    QVERIFY(RuntimeConfig::apiHost().endsWith(".example"));
    QVERIFY(c.configDir.isEmpty());
    // An unset optional means that the option was not given, which differs from a given value such
    // as mode 0, false or an empty folder.
    QVERIFY(!c.posMode && !c.posOutputDir && !c.posTemplate && !c.autoSignIn && !c.fullscreen
        && !c.printerAddress);
    QVERIFY(c.language.isEmpty());
}

void TestCommandLine::mistakesEndTheRunAndChangeNothing_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("says");
    QTest::newRow("unknown option") << QStringList { "--bogus" } << "bogus";
    QTest::newRow("missing value") << QStringList { "--api-host" } << "api-host";
    QTest::newRow("host with a path") << QStringList { "--api-host", "evil.example/steal" } << "api-host";
    QTest::newRow("host with credentials") << QStringList { "--api-host", "u:p@h.example" } << "api-host";
    // Ports end at 65535, so 99999 is refused although it is a number.
    QTest::newRow("host with a bad port") << QStringList { "--api-host", "h.example:99999" } << "api-host";
    QTest::newRow("empty host") << QStringList { "--api-host", "" } << "api-host";
    QTest::newRow("web base not http") << QStringList { "--web-base", "ftp://w.example" } << "web-base";
    QTest::newRow("unreadable CA file")
        << QStringList { "--ca-file", "/nonexistent/ca.pem" } << "/nonexistent/ca.pem";
    // Neither may exhaust memory or hang before any window.
    QTest::newRow("CA file that never ends")
        << QStringList { "--ca-file", "/dev/zero" } << "cannot read /dev/zero: it is not a regular file";
    // The row reads _fifo while the table is built, so the path must exist by then.
    QTest::newRow("CA file that is a FIFO")
        << QStringList { "--ca-file", _fifo } << "cannot read " + _fifo + ": it is not a regular file";
    QTest::newRow("pos mode out of range") << QStringList { "--pos-mode", "3" } << "pos-mode";
    QTest::newRow("auto sign-in not a boolean") << QStringList { "--auto-sign-in", "yes" } << "auto-sign-in";
    QTest::newRow("printer of no known kind")
        << QStringList { "--printer", "lpt1" } << "--printer wants tcp://HOST[:PORT] or file:///dev/usb/lp0";
    QTest::newRow("printer with a path") << QStringList { "--printer", "tcp://h.lan/queue" } << "--printer";
    QTest::newRow("printer device folder") << QStringList { "--printer", "file:///dev/usb/" } << "--printer";
    // The message lists the languages that can be chosen, so a new translation changes this text.
    QTest::newRow("language without a translation")
        << QStringList { "--lang", "fr" } << "--lang wants one of de, en";
    // The language is matched against the known names and not used as part of a path.
    QTest::newRow("language as a path") << QStringList { "--lang", "../de" } << "--lang";
    QTest::newRow("stray argument") << QStringList { "extra" } << "extra";
}

void TestCommandLine::mistakesEndTheRunAndChangeNothing()
{
    QFETCH(QStringList, options);
    QFETCH(QString, says);
    // A valid host first: a later mistake must not leave it half applied.
    const CommandLine c = parse(QStringList { "--api-host", "new.example" } + options);
    QCOMPARE(c.outcome, CommandLine::Outcome::Exit);
    // Exit code 2 stands for a mistake on the command line; help and version end with 0.
    QCOMPARE(c.exitCode, 2);
    QVERIFY2(c.error.contains(says), qPrintable(c.error));
    // The complaint goes into the error text only, so a caller can send the two texts to different
    // streams.
    QVERIFY(c.output.isEmpty());
    QCOMPARE(RuntimeConfig::apiHost(), QString("before.example"));
}

void TestCommandLine::helpAndVersion_data()
{
    QTest::addColumn<QString>("option");
    QTest::newRow("--help") << "--help";
    QTest::newRow("-h") << "-h";
    QTest::newRow("--help-all") << "--help-all";
    QTest::newRow("--version") << "--version";
}

void TestCommandLine::helpAndVersion()
{
    QFETCH(QString, option);
    // A valid host follows the option, to show further down that asking for help or the version
    // stores nothing either.
    const CommandLine c = parse({ option, "--api-host", "new.example" });
    QCOMPARE(c.outcome, CommandLine::Outcome::Exit);
    QCOMPARE(c.exitCode, 0);
    QVERIFY(c.error.isEmpty());
    if (option == "--version") {
        // The prefix is 16 characters long. More than 17 in all leaves at least one character of a
        // version even if the text ends in a line break.
        QVERIFY2(c.output.startsWith("corvella-vendor ") && c.output.size() > 17, qPrintable(c.output));
    } else {
        QVERIFY2(c.output.startsWith("Usage: corvella-vendor "), qPrintable(c.output));
        for (const char *name :
            { "--api-host", "--ca-file", "--web-base", "--config-dir", "--lang", "--version" })
            QVERIFY2(c.output.contains(name), name);
    }
    QCOMPARE(RuntimeConfig::apiHost(), QString("before.example"));
}

void TestCommandLine::qtOptionsAreLeftToQt()
{
    // "-platform" takes its value from the next argument. If parse() did not know that,
    // "offscreen" would count as a stray argument and end the run. "-style=Basic" carries its
    // value itself and "-reverse" has none.
    const CommandLine c
        = parse({ "-platform", "offscreen", "--api-host", "h.example", "-style=Basic", "-reverse" });
    QCOMPARE(c.outcome, CommandLine::Outcome::Run);
    QCOMPARE(RuntimeConfig::apiHost(), QString("h.example"));
}

void TestCommandLine::clientAnswersWithoutADisplay_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("stdoutStart");
    QTest::addColumn<QString>("stderrHas");
    QTest::newRow("help") << QStringList { "--help" } << 0 << "Usage: corvella-vendor"
                          << "";
    QTest::newRow("version") << QStringList { "--version" } << 0 << "corvella-vendor "
                             << "";
    QTest::newRow("bad host") << QStringList { "--api-host", "h.example/x" } << 2 << ""
                              << "api-host";
    QTest::newRow("bad CA file") << QStringList { "--ca-file", "/nonexistent/ca.pem" } << 2 << ""
                                 << "ca.pem";
    QTest::newRow("CA file that never ends") << QStringList { "--ca-file", "/dev/zero" } << 2 << ""
                                             << "cannot read /dev/zero: it is not a regular file";
    QTest::newRow("CA file that is a FIFO") << QStringList { "--ca-file", _fifo } << 2 << ""
                                            << "cannot read " + _fifo + ": it is not a regular file";
}

void TestCommandLine::clientAnswersWithoutADisplay()
{
#ifndef CORVELLA_VENDOR_EXECUTABLE
    QSKIP("the client is not built");
#else
    QFETCH(QStringList, options);
    QFETCH(int, exitCode);
    QFETCH(QString, stdoutStart);
    QFETCH(QString, stderrHas);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With these variables gone, a client that set up its windows before reading the options would
    // find no display to open.
    for (const char *name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" })
        env.remove(name);
    QProcess client;
    client.setProcessEnvironment(env);
    client.start(QStringLiteral(CORVELLA_VENDOR_EXECUTABLE), options);
    // Also the guard against hanging: a client blocked on the FIFO or reading /dev/zero without
    // end fails here after 30 seconds.
    QVERIFY(client.waitForFinished(30000));
    // Checked ahead of the exit code, which means nothing after a crash.
    QCOMPARE(client.exitStatus(), QProcess::NormalExit);
    const QString out = QString::fromLocal8Bit(client.readAllStandardOutput());
    const QString err = QString::fromLocal8Bit(client.readAllStandardError());
    QVERIFY2(client.exitCode() == exitCode, qPrintable(err));
    // An empty expectation demands an empty standard output, not just any. For standard error
    // below, an empty text is contained in everything, so the help and version rows check nothing
    // there.
    QVERIFY2(stdoutStart.isEmpty() ? out.isEmpty() : out.startsWith(stdoutStart), qPrintable(out));
    QVERIFY2(err.contains(stderrHas), qPrintable(err));
#endif
}

// A setting given on the command line that cannot be stored ends the run: going on would
// run as if it had been. Trusting the CA file first also shows it is read without a word
// from Qt now that the application object exists.
void TestCommandLine::settingsThatCannotBeStoredEndTheRun()
{
#ifndef CORVELLA_VENDOR_EXECUTABLE
    QSKIP("the client is not built");
#else
    QString why;
    const std::unique_ptr<PrivateMount> folder = PrivateMount::create(&why);
    // Skips instead of failing where no such file system can be set up.
    if (!folder)
        QSKIP(qPrintable("needs a file system of its own to make unwritable: " + why));
    // Done before the client starts, so that its first attempt to store a setting already fails.
    QVERIFY2(folder->makeReadOnly(&why), qPrintable(why));
    const TestCertificates *certs = TestCertificates::get(&why);
    QVERIFY2(certs, qPrintable(why));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // This run gets past the options and creates the application object, so it needs a platform
    // that works without a display.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess client;
    client.setProcessEnvironment(env);
    // The options themselves are all valid; the exit code 2 can then only come from the storing.
    client.start(QStringLiteral(CORVELLA_VENDOR_EXECUTABLE),
        { "--config-dir", folder->path(), "--ca-file", certs->caFile, "--pos-mode", "1" });
    QVERIFY(client.waitForFinished(30000));
    QCOMPARE(client.exitStatus(), QProcess::NormalExit);
    const QString err = QString::fromLocal8Bit(client.readAllStandardError());
    QVERIFY2(client.exitCode() == 2, qPrintable(err));
    // Only the end is compared, so other messages may come before this line.
    QVERIFY2(err.endsWith("corvella-vendor: the settings given on the command line cannot be stored in "
                 + folder->path() + "\n"),
        qPrintable(err));
    // Reading PEM before the application object existed had the TLS backend connect to a
    // missing application: "QObject::connect(QObject, Unknown): invalid nullptr parameter".
    QVERIFY2(!err.contains("QObject::connect"), qPrintable(err));
#endif
}

// The display is only a matter for the client process; the test itself runs without a GUI.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
