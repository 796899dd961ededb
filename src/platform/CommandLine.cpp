/*
 * Turns the raw argument list into either a checked set of options or a text and exit code to end
 * with. Qt's own options are first filtered out, the rest goes through QCommandLineParser, and
 * then the values with a fixed form are checked one after another, the first mistake ending the
 * parse. Values collect in a local result, and the process-wide RuntimeConfig is written only
 * after the last check. Relative folders are resolved against the working directory at the time of
 * the call.
 */
#include "CommandLine.h"

#include "PrinterAddress.h"
#include "RuntimeConfig.h"
#include "RuntimeInfo.h"
#include "Translation.h"

#include <QCommandLineParser>
#include <QDir>
#include <QRegularExpression>
#include <QUrl>

namespace {

const QString PROGRAM = QStringLiteral("corvella-vendor");

// Options that QGuiApplication takes out of argv itself; ours must not call them unknown.
const QStringList QT_OPTIONS_WITH_VALUE { "platform", "platformpluginpath", "platformtheme", "plugin",
    "qmljsdebugger", "qwindowgeometry", "qwindowtitle", "qwindowicon", "display", "geometry", "session",
    "style", "stylesheet" };
// These take no value, so the argument after one of them is still looked at on its own.
const QStringList QT_FLAGS { "reverse", "nograb", "dograb", "sync", "widgetcount" };

// Copies the arguments without Qt's options and the values that belong to them. For example,
// "corvella-vendor -platform offscreen --lang xx" becomes "corvella-vendor --lang xx". The
// caller's list is left as it is, so Qt can still find its options in argv.
QStringList withoutQtOptions(const QStringList &arguments)
{
    QStringList kept;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &arg = arguments.at(i);
        // After a bare "--" nothing is an option any more, so the rest is kept unread, the marker
        // included, for the parser to treat the same way.
        if (arg == QLatin1String("--")) {
            kept << arguments.mid(i);
            break;
        }
        // Kept as they are: the program name, whatever it looks like, a lone "-", and words
        // without a dash, among them the values of the client's own options.
        if (i == 0 || !arg.startsWith(u'-') || arg.size() == 1) {
            kept << arg;
            continue;
        }
        // Qt takes its options with one dash or two. "--platform=offscreen" is cut to
        // "platform=offscreen" and then to "platform", with inlineValue remembering that the value
        // was attached.
        QString name = arg.mid(arg.startsWith(QLatin1String("--")) ? 2 : 1);
        const bool inlineValue = name.contains(u'=');
        name = name.section(u'=', 0, 0);
        if (QT_FLAGS.contains(name))
            continue;
        if (QT_OPTIONS_WITH_VALUE.contains(name)) {
            // A separate value is skipped along with its option. If the option came last, the
            // index merely passes the end and the loop stops.
            if (!inlineValue)
                ++i;
            continue;
        }
        kept << arg;
    }
    return kept;
}

CommandLine exitWith(int code, const QString &output, const QString &error)
{
    CommandLine result;
    result.outcome = CommandLine::Outcome::Exit;
    result.exitCode = code;
    result.output = output;
    result.error = error;
    return result;
}

// The text goes to the error field, so standard output stays empty for a script that reads it.
CommandLine usageError(const QString &why)
{
    return exitWith(2, QString(), PROGRAM + QStringLiteral(": ") + why + QLatin1Char('\n'));
}

// A host name or address with an optional port, and nothing else: a path, a query or
// credentials here would change every address the client calls.
bool isHostAndPort(const QString &text)
{
    // These are refused before the URL is built, because the check below looks only at host and
    // path: "host?x=1" and "user@host" would both get through it with an empty path.
    if (text.isEmpty() || text.contains(u'/') || text.contains(u'?') || text.contains(u'#')
        || text.contains(u'@'))
        return false;
    // The scheme is added only to let QUrl judge the text: "localhost:8443" gives the host
    // "localhost" and no path, while a space or a port above 65535 makes the URL invalid.
    const QUrl url(QStringLiteral("https://") + text, QUrl::StrictMode);
    return url.isValid() && !url.host().isEmpty() && url.path().isEmpty();
}

bool isWebBase(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() && (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"))
        && !url.host().isEmpty() && !url.hasQuery() && !url.hasFragment();
}

} // namespace

CommandLine CommandLine::parse(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Corvella vendor client: incoming orders at the counter."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    // The default is given to the parser, so value() returns it when the option is absent and it
    // passes through the same check as a typed host.
    const QCommandLineOption apiHost("api-host", "The ordering service host (https://HOST/1.0).",
        "host[:port]", RuntimeConfig::DEFAULT_API_HOST);
    const QCommandLineOption caFile("ca-file", "An extra CA certificate (PEM) to trust.", "path");
    const QCommandLineOption webBase(
        "web-base", "Base address of the public web site.", "url", RuntimeConfig::DEFAULT_WEB_BASE);
    const QCommandLineOption configDir("config-dir", "Folder of the stored settings.", "dir");
    const QCommandLineOption posMode(
        "pos-mode", "Store the point-of-sale mode (0 none, 1 docket files, 2).", "mode");
    const QCommandLineOption posOutputDir(
        "pos-output-dir", "Store the folder that docket files go to.", "dir");
    const QCommandLineOption posTemplate(
        "pos-template", "Store the docket template file name (in Documents).", "file");
    const QCommandLineOption autoSignIn(
        "auto-sign-in", "Store whether to sign in automatically (true/false).", "bool");
    const QCommandLineOption printer("printer",
        "Store the receipt printer (tcp://HOST[:PORT] or file:///dev/usb/lp0; empty for none).", "address");
    const QCommandLineOption fullscreen("fullscreen",
        "Store that the window fills the screen, with no way out but the menu's Exit (a kiosk).");
    const QCommandLineOption lang("lang",
        QStringLiteral("Language of the screens (%1); the system's by default.")
            .arg(Translation::languages().join(QStringLiteral(", "))),
        "code");
    parser.addOptions({ apiHost, caFile, webBase, configDir, posMode, posOutputDir, posTemplate, autoSignIn,
        printer, fullscreen, lang });

    QStringList ours = withoutQtOptions(arguments);
    // QCommandLineParser expects the program name as the first entry and does not accept an empty
    // list.
    if (ours.isEmpty())
        ours << PROGRAM;
    // parse() reports a mistake through its result, where process() would print and end the
    // process itself.
    if (!parser.parse(ours))
        return usageError(parser.errorText());
    // addHelpOption() also defines --help-all, which the returned option does not cover, so it is
    // asked for by name. Help comes before the checks of values: "--help --pos-mode 9" still
    // prints the help.
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
        // Without an application object Qt cannot name the program.
        QString text = parser.helpText();
        text.replace(QRegularExpression(QStringLiteral("^Usage: \\S+")), QStringLiteral("Usage: ") + PROGRAM);
        return exitWith(0, text, QString());
    }
    if (parser.isSet(version))
        return exitWith(
            0, PROGRAM + QLatin1Char(' ') + RuntimeInfo::appVersion() + QLatin1Char('\n'), QString());
    // This also catches a value given to a plain flag: in "--fullscreen true" the word "true" is
    // left over and refused.
    if (!parser.positionalArguments().isEmpty())
        return usageError(
            QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().first()));

    CommandLine result;
    const QString host = parser.value(apiHost);
    if (!isHostAndPort(host))
        return usageError(QStringLiteral("--api-host wants host[:port], not '%1'").arg(host));
    const QString web = parser.value(webBase);
    if (!isWebBase(web))
        return usageError(QStringLiteral("--web-base wants an http(s) address, not '%1'").arg(web));
    // Set only when given: an empty optional leaves the stored mode alone, while 0 is a value to
    // store.
    if (parser.isSet(posMode)) {
        bool ok = false;
        const int mode = parser.value(posMode).toInt(&ok);
        if (!ok || mode < 0 || mode > 2)
            return usageError(QStringLiteral("--pos-mode wants 0, 1 or 2"));
        result.posMode = mode;
    }
    if (parser.isSet(autoSignIn)) {
        const QString v = parser.value(autoSignIn);
        // Only the exact words count, so "True" or "1" is refused instead of being read as false.
        if (v != QLatin1String("true") && v != QLatin1String("false"))
            return usageError(QStringLiteral("--auto-sign-in wants true or false"));
        result.autoSignIn = v == QLatin1String("true");
    }
    if (parser.isSet(posOutputDir)) {
        // Stored for later runs, which may start anywhere: a relative folder would move.
        const QString folder = parser.value(posOutputDir);
        // An empty folder stays empty, since absoluteFilePath() would turn it into the working
        // directory. From /srv/run, "../dockets" is stored as /srv/dockets.
        result.posOutputDir
            = folder.isEmpty() ? folder : QDir::cleanPath(QDir::current().absoluteFilePath(folder));
    }
    if (parser.isSet(printer)) {
        const QString address = parser.value(printer);
        QString why;
        // An empty address skips the check and is still stored in the optional, which sets "no
        // printer" apart from "option not given".
        if (!address.isEmpty() && !PrinterAddress::parse(address, &why))
            return usageError(QStringLiteral("--printer wants %1, not '%2'").arg(why, address));
        result.printerAddress = address;
    }
    if (parser.isSet(posTemplate))
        result.posTemplate = parser.value(posTemplate);
    result.fullscreen = parser.isSet(fullscreen);
    result.configDir = parser.value(configDir);
    if (parser.isSet(lang)) {
        const QString code = parser.value(lang);
        if (!Translation::isAvailable(code))
            return usageError(QStringLiteral("--lang wants one of %1, not '%2'")
                                  .arg(Translation::languages().join(QStringLiteral(", ")), code));
        result.language = code;
    }
    // Read here so that a file that cannot be used ends as a mistaken option. Path and content
    // travel together, the path for naming the file in later messages.
    if (parser.isSet(caFile)) {
        QString error;
        const std::optional<QByteArray> pem = RuntimeConfig::readCaFile(parser.value(caFile), &error);
        if (!pem)
            return usageError(error);
        result.caFile = parser.value(caFile);
        result.caPem = *pem;
    }

    // Has to stay below the last return with an error: a refused command line must leave the
    // process-wide addresses untouched.
    RuntimeConfig::setApiHost(host);
    RuntimeConfig::setWebBase(web);
    return result;
}
