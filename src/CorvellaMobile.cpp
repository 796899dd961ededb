#include "CorvellaMobile.h"

#include "CommandLine.h"
#include "InstanceChannel.h"
#include "InstanceLock.h"
#include "Logging.h"
#include "MessageLog.h"
#include "PersistenceService.h"
#include "RuntimeConfig.h"
#include "RuntimeInfo.h"
#include "SecureStore.h"
#include "SoundPlayer.h"
#include "Translation.h"
#include "service/AcceptTimeStore.h"
#include "service/ActionJournal.h"
#include "settings/VendorSettings.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSysInfo>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sys/stat.h>

namespace {

const char *const PROGRAM = "corvella-vendor";

// Stores the fields that no screen sets, when the command line gives them. False when they
// could not be stored: the run would otherwise go on as if they had been.
bool storeFieldOptions(const CommandLine &options)
{
    if (!options.posMode && !options.posOutputDir && !options.posTemplate && !options.autoSignIn
        && !options.printerAddress && !options.fullscreen)
        return true;
    VendorSettings *settings = VendorSettings::loadOrCreate();
    if (options.posMode)
        settings->setPosIntegrationMode(*options.posMode);
    if (options.posOutputDir)
        settings->setPosIntegrationOutputDir(*options.posOutputDir);
    if (options.posTemplate)
        settings->setPosIntegrationReceiptTemplateFilename(*options.posTemplate);
    if (options.printerAddress)
        settings->setPrinterAddress(*options.printerAddress);
    if (options.autoSignIn)
        settings->setAutoSignIn(*options.autoSignIn);
    if (options.fullscreen)
        settings->setFullscreen(true);
    return VendorSettings::save();
}

int endWith(const QString &why)
{
    std::fprintf(stderr, "%s: %s\n", PROGRAM, qPrintable(why));
    return 2;
}

// Where the client's own plugins are (the dashboard's QML module, the sound player): the
// installed tree keeps them in a folder of their own under the library folder, the build
// tree next to the executable.
QString pluginFolder()
{
    const QDir executable(QCoreApplication::applicationDirPath());
    const QString installed = executable.absoluteFilePath(QStringLiteral(CORVELLA_PLUGIN_RELDIR));
    return QFileInfo(installed).isDir() ? QDir::cleanPath(installed) : executable.absolutePath();
}

// The answer to a second start on this settings folder.
void bringForward(QQmlApplicationEngine &engine)
{
    const QList<QObject *> roots = engine.rootObjects();
    auto *window = roots.isEmpty() ? nullptr : qobject_cast<QWindow *>(roots.first());
    if (!window)
        return;
    // Un-minimised into the state it had: a kiosk stays full screen.
    if (window->windowStates().testFlag(Qt::WindowMinimized))
        window->setWindowStates(window->windowStates() & ~Qt::WindowMinimized);
    window->setVisible(true);
    window->raise();
    window->requestActivate();
}

} // namespace

int CorvellaMobile::run(int argc, char *argv[])
{
    // The settings, journal, logs and lock carry customer names, order ids and the account:
    // files 0600 and folders 0700 whatever the session's umask. Set once for the process,
    // since the settings file is replaced at every save. (Dockets set their own 0644: the
    // printing integration runs as another user.)
    ::umask(S_IRWXG | S_IRWXO);
    // Read the command line before any window system is needed, so --help, --version and
    // a mistaken option are answered on a machine without a display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine options = CommandLine::parse(arguments);
    if (options.outcome == CommandLine::Outcome::Exit) {
        std::fputs(qPrintable(options.output), stdout);
        std::fputs(qPrintable(options.error), stderr);
        return options.exitCode;
    }

    QGuiApplication::setApplicationName(QStringLiteral("corvella-vendor"));
    QGuiApplication::setOrganizationName(QStringLiteral("Corvella"));
    QGuiApplication::setApplicationVersion(RuntimeInfo::appVersion());
    // The log first, so that what Qt says while starting up is in it too.
    MessageLog log(MessageLog::folderFor(options.configDir));
    MessageLog::install(&log);

    // The web engine, loaded with the dashboard's module when the dashboard first opens,
    // needs contexts that share their resources, and that is set before the application
    // object exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QGuiApplication app(argc, argv);
    // The installed desktop entry, so the session shows the window with its name and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("com.corvella.vendor"));
    qCInfo(lcPlatform).noquote() << QStringLiteral("corvella-vendor %1 starting, Qt %2, %3")
                                        .arg(RuntimeInfo::appVersion(), QString::fromLatin1(qVersion()),
                                            QSysInfo::prettyProductName());
    // Before anything makes a text: the default reject reasons are seeded in this language.
    Translation::install(Translation::localeFor(options.language));

    if (!options.caFile.isEmpty()) {
        QString error;
        if (!RuntimeConfig::setCaCertificates(options.caFile, options.caPem, &error))
            return endWith(error);
    }

    // The settings record type is registered before anything reads the settings.
    auto persistence = std::make_unique<SettingsPersistenceService>(options.configDir);
    const QString folder = persistence->storageLocation();

    // One client per settings folder; a second start brings the first one forward instead,
    // before it could change the settings or the journal under the running client.
    QDir().mkpath(folder);
    InstanceLock lock(folder);
    // A tool that looks whether a client runs holds the lock for a moment, so a holder
    // that does not answer is asked again until the lock comes free or time is up.
    const QDeadlineTimer deadline(10000);
    while (!lock.tryAcquire()) {
        if (lock.error() != QLockFile::LockFailedError) {
            // A folder that takes no lock file (read-only) still runs a client, unguarded.
            qCWarning(lcPlatform).noquote() << "Cannot lock the settings folder" << folder
                                            << "- a second client started on it would not be stopped";
            break;
        }
        if (InstanceChannel::askToShow(folder, 1000)) {
            std::fputs(
                "corvella-vendor already runs on this settings folder; its window was brought forward.\n",
                stdout);
            return 0;
        }
        if (deadline.hasExpired()) {
            std::fprintf(stderr,
                "corvella-vendor already runs on the settings folder %s, but does not answer.\n",
                qPrintable(folder));
            return 1;
        }
    }
    InstanceChannel channel(folder);
    channel.listen();

    // The keychain is first asked once the login screen is on screen: the password field
    // fills a moment later, and an automatic sign-in waits for it.
    HeldSecureStore keychain;
    SecureStore::setInstance(&keychain);
    PersistenceService::setInstance(persistence.get());
    VendorSettings::registerType();
    if (!storeFieldOptions(options)) {
        PersistenceService::setInstance(nullptr);
        SecureStore::setInstance(nullptr);
        return endWith(QStringLiteral("the settings given on the command line cannot be stored in %1")
                           .arg(QDir::toNativeSeparators(folder)));
    }
    // Nothing is written before the first frame; what start-up saves is saved right after.
    persistence->holdSaves();

    // Staff actions are kept here until the service has them; a journal that cannot be
    // used leaves them in memory, as the controller tells staff. Opened after the first
    // frame, before the keychain is asked: no sign-in can start before then.
    ActionJournal journal;
    ActionJournal::setInstance(&journal);
    AcceptTimeStore::dropExpired(&journal, QDateTime::currentDateTimeUtc());

    QQuickStyle::setStyle(QStringLiteral("Basic"));
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    // The dashboard's module and the sound plugin load from the client's plugin folder.
    const QString plugins = pluginFolder();
    engine.addImportPath(plugins);
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreationFailed, &app, [] { QCoreApplication::exit(1); },
        Qt::QueuedConnection);
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/com/corvella/vendor/Main.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    QObject::connect(&channel, &InstanceChannel::showRequested, &app, [&engine] { bringForward(engine); });
    // The rest of start-up, once the login screen is on screen and out of its way: the
    // lock's sync, the journal, the keychain, the settings save start-up owes, and the sound
    // plugin (with Qt Multimedia), long before the first order can arrive.
    auto finishStart = [&lock, &journal, &keychain, &persistence, folder, plugins] {
        lock.sync();
        journal.open(folder);
        keychain.open();
        if (persistence->releaseSaves())
            VendorSettings::save();
        SoundPlayer::loadBackend(plugins);
    };
    if (auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst())) {
        // A kiosk: nothing but the client on the screen, and no title bar to leave it by.
        if (VendorSettings::loadOrCreate()->fullscreen())
            window->showFullScreen();
        // Start-up is measured to the first frame of the login screen (bench/bench_startup):
        // the process ends right there, before anything else runs.
        // The frame's size and state go to standard error, for a test to see what was drawn.
        if (qEnvironmentVariableIsSet("CORVELLA_EXIT_AT_FIRST_FRAME"))
            QObject::connect(window, &QQuickWindow::frameSwapped, [window] {
                std::fprintf(stderr, "first frame %dx%d%s\n", window->width(), window->height(),
                    window->windowStates().testFlag(Qt::WindowFullScreen) ? " full screen" : "");
                std::_Exit(0);
            });
        QObject::connect(window, &QQuickWindow::frameSwapped, &app, finishStart,
            Qt::ConnectionType(Qt::SingleShotConnection | Qt::QueuedConnection));
    } else {
        finishStart();
    }
    const int result = app.exec();
    // A client closed before its first frame still keeps what start-up meant to save.
    if (persistence->releaseSaves())
        VendorSettings::save();
    SecureStore::setInstance(nullptr);
    ActionJournal::setInstance(nullptr);
    PersistenceService::setInstance(nullptr);
    qCInfo(lcPlatform) << "corvella-vendor stopped with" << result;
    return result;
}
