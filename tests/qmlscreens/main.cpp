#include "ContrastProbe.h"
#include "TestDriver.h"
#include "Translation.h"

#include "CountingSoundPlayer.h"
#include "TestPlatform.h"
#include "settings/VendorSettings.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QtPlugin>
#include <QtQuickTest>
#include <QtWebEngineQuick>

Q_IMPORT_QML_PLUGIN(vendorclienttabletPlugin)

// Each test file runs in its own process: the fakes and the driver live for that run.
class Setup : public QObject
{
    Q_OBJECT
public:
    Setup()
    {
        // Before the application object exists, as the web engine requires.
        QtWebEngineQuick::initialize();
        // The style the application uses, so sizes and screenshots are the ones staff see.
        QQuickStyle::setStyle(QStringLiteral("Basic"));
        _platform = std::make_unique<TestPlatform>();
        SoundPlayer::setInstance(&_sound);
        VendorSettings::registerType(&_platform->persistence);
        _driver = std::make_unique<TestDriver>(_platform.get());
    }

public slots:
    // A translator needs the application object, which does not exist yet when this object
    // is made.
    void applicationAvailable()
    {
        // As the client does at start: English, whose translation gives the plural forms.
        Translation::install(QLocale(QLocale::English));
    }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        // The dashboard's module is the client's plugin, loaded as the client loads it.
        engine->addImportPath(QStringLiteral(CORVELLA_DASHBOARD_IMPORT_DIR));
        engine->rootContext()->setContextProperty(QStringLiteral("Driver"), _driver.get());
        engine->rootContext()->setContextProperty(QStringLiteral("Contrast"), &_contrast);
    }

private:
    std::unique_ptr<TestPlatform> _platform;
    CountingSoundPlayer _sound;
    std::unique_ptr<TestDriver> _driver;
    ContrastProbe _contrast;
};

QUICK_TEST_MAIN_WITH_SETUP(qmlscreens, Setup)

#include "main.moc"
