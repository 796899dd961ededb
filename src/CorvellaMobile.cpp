#include "CorvellaMobile.h"

#include "PersistenceService.h"
#include "RuntimeConfig.h"
#include "RuntimeInfo.h"
#include "settings/VendorSettings.h"

#include <QCommandLineParser>
#include <QDebug>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

#include <cstdio>
#include <memory>

namespace {

// Fields that no screen sets, which an installer (or the demo) can store for the run.
struct StoredFieldOptions
{
    QCommandLineOption posMode{"pos-mode", "Store the point-of-sale mode (0 none, 1 docket files, 2).", "mode"};
    QCommandLineOption posOutputDir{"pos-output-dir", "Store the folder that docket files go to.", "dir"};
    QCommandLineOption posTemplate{"pos-template", "Store the docket template file name (in Documents).", "file"};
    QCommandLineOption autoSignIn{"auto-sign-in", "Store whether to sign in automatically (true/false).", "bool"};
};

void storeFieldOptions(const QCommandLineParser &parser, const StoredFieldOptions &o)
{
    VendorSettings *settings = VendorSettings::loadOrCreate();
    bool changed = false;
    if (parser.isSet(o.posMode)) {
        settings->setPosIntegrationMode(parser.value(o.posMode).toInt());
        changed = true;
    }
    if (parser.isSet(o.posOutputDir)) {
        settings->setPosIntegrationOutputDir(parser.value(o.posOutputDir));
        changed = true;
    }
    if (parser.isSet(o.posTemplate)) {
        settings->setPosIntegrationReceiptTemplateFilename(parser.value(o.posTemplate));
        changed = true;
    }
    if (parser.isSet(o.autoSignIn)) {
        settings->setAutoSignIn(parser.value(o.autoSignIn) == QLatin1String("true"));
        changed = true;
    }
    if (changed)
        VendorSettings::save();
}

} // namespace

int CorvellaMobile::run(int argc, char *argv[])
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Corvella vendor client: incoming orders at the counter."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    QCommandLineOption apiHost("api-host", "The ordering service host (https://HOST/1.0).", "host[:port]",
                               RuntimeConfig::DEFAULT_API_HOST);
    QCommandLineOption caFile("ca-file", "An extra CA certificate (PEM) to trust.", "path");
    QCommandLineOption webBase("web-base", "Base address of the public web site.", "url",
                               RuntimeConfig::DEFAULT_WEB_BASE);
    QCommandLineOption configDir("config-dir", "Folder of the stored settings.", "dir");
    StoredFieldOptions stored;
    parser.addOptions({apiHost, caFile, webBase, configDir, stored.posMode, stored.posOutputDir,
                       stored.posTemplate, stored.autoSignIn});

    // Read the command line before any window system is needed, so --help and --version
    // work on a machine without a display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (!parser.parse(arguments)) {
        std::fprintf(stderr, "corvella-vendor: %s\n", qPrintable(parser.errorText()));
        return 2;
    }
    if (parser.isSet(help)) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        return 0;
    }
    if (parser.isSet(version)) {
        std::printf("corvella-vendor %s\n", qPrintable(RuntimeInfo::appVersion()));
        return 0;
    }

    // The web engine must be set up before the application object exists.
    QtWebEngineQuick::initialize();
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("corvella-vendor"));
    QGuiApplication::setOrganizationName(QStringLiteral("Corvella"));
    QGuiApplication::setApplicationVersion(RuntimeInfo::appVersion());

    RuntimeConfig::setApiHost(parser.value(apiHost));
    RuntimeConfig::setWebBase(parser.value(webBase));
    if (parser.isSet(caFile)) {
        QString error;
        if (!RuntimeConfig::setCaFile(parser.value(caFile), &error)) {
            std::fprintf(stderr, "corvella-vendor: %s\n", qPrintable(error));
            return 2;
        }
    }

    // The settings record type is registered before anything reads the settings.
    auto persistence = std::make_unique<SettingsPersistenceService>(parser.value(configDir));
    PersistenceService::setInstance(persistence.get());
    VendorSettings::registerType();
    storeFieldOptions(parser, stored);

    QQuickStyle::setStyle(QStringLiteral("Basic"));
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QObject::connect(&engine, &QQmlApplicationEngine::objectCreationFailed, &app,
                     [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/vendorclienttablet/Main.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    const int result = app.exec();
    PersistenceService::setInstance(nullptr);
    return result;
}
