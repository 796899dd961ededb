#include "CorvellaMobile.h"

#include "CommandLine.h"
#include "PersistenceService.h"
#include "RuntimeInfo.h"
#include "SoundPlayer.h"
#include "settings/VendorSettings.h"

#include <QDebug>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Stores the fields that no screen sets, when the command line gives them.
void storeFieldOptions(const CommandLine &options)
{
    if (!options.posMode && !options.posOutputDir && !options.posTemplate && !options.autoSignIn)
        return;
    VendorSettings *settings = VendorSettings::loadOrCreate();
    if (options.posMode)
        settings->setPosIntegrationMode(*options.posMode);
    if (options.posOutputDir)
        settings->setPosIntegrationOutputDir(*options.posOutputDir);
    if (options.posTemplate)
        settings->setPosIntegrationReceiptTemplateFilename(*options.posTemplate);
    if (options.autoSignIn)
        settings->setAutoSignIn(*options.autoSignIn);
    VendorSettings::save();
}

} // namespace

int CorvellaMobile::run(int argc, char *argv[])
{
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

    // The web engine, loaded with the dashboard's module when the dashboard first opens,
    // needs contexts that share their resources, and that is set before the application
    // object exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("corvella-vendor"));
    QGuiApplication::setOrganizationName(QStringLiteral("Corvella"));
    QGuiApplication::setApplicationVersion(RuntimeInfo::appVersion());

    // The settings record type is registered before anything reads the settings.
    auto persistence = std::make_unique<SettingsPersistenceService>(options.configDir);
    PersistenceService::setInstance(persistence.get());
    VendorSettings::registerType();
    storeFieldOptions(options);

    QQuickStyle::setStyle(QStringLiteral("Basic"));
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    // The dashboard's module is a plugin in the executable's folder.
    engine.addImportPath(QCoreApplication::applicationDirPath());
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreationFailed, &app, [] { QCoreApplication::exit(1); },
        Qt::QueuedConnection);
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/vendorclienttablet/Main.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    if (auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst())) {
        // Start-up is measured to the first frame of the login screen (bench/bench_startup):
        // the process ends right there, before anything else runs.
        if (qEnvironmentVariableIsSet("CORVELLA_EXIT_AT_FIRST_FRAME"))
            QObject::connect(window, &QQuickWindow::frameSwapped, [] { std::_Exit(0); });
        // The sound plugin (and Qt Multimedia with it) loads once the login screen is on
        // screen: out of the way of start-up, and long before the first order can arrive.
        QObject::connect(
            window, &QQuickWindow::frameSwapped, &app,
            [] { SoundPlayer::loadBackend(QCoreApplication::applicationDirPath()); },
            Qt::ConnectionType(Qt::SingleShotConnection | Qt::QueuedConnection));
    }
    const int result = app.exec();
    PersistenceService::setInstance(nullptr);
    return result;
}
