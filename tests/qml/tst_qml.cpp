// The Qt Quick Test runner of the screens: the setup object installs the test platform once
// per process and registers what the tests reach beside the client's own module, the
// singletons of the module "CorvellaTest" (TestDriver and the probes).
#include "AccessibilityProbe.h"
#include "ContrastProbe.h"
#include "FocusProbe.h"
#include "LanguageSwitch.h"
#include "PseudoTranslation.h"
#include "TestDriver.h"
#include "Translation.h"

#include <QQmlEngine>
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

Q_IMPORT_QML_PLUGIN(vendorclienttabletPlugin)

class Setup : public QObject
{
    Q_OBJECT
public:
    Setup()
    {
        // As the client does: the web engine comes with the dashboard's module, when a test
        // first opens the dashboard, and it needs contexts that share their resources.
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    }

public slots:
    void applicationAvailable()
    {
        // The style the application uses, so sizes and screenshots are the ones staff see.
        QQuickStyle::setStyle(QStringLiteral("Basic"));
        // As the client does at start: English, whose translation gives the plural forms.
        Translation::install(QLocale(QLocale::English));
        _driver = new TestDriver(this);
        const char *uri = "CorvellaTest";
        qmlRegisterSingletonInstance(uri, 1, 0, "TestDriver", _driver);
        qmlRegisterSingletonInstance(uri, 1, 0, "Contrast", &_contrast);
        qmlRegisterSingletonInstance(uri, 1, 0, "Accessibility", &_accessibility);
        qmlRegisterSingletonInstance(uri, 1, 0, "Focus", &_focus);
        qmlRegisterSingletonInstance(uri, 1, 0, "PseudoTexts", &_pseudo);
        qmlRegisterSingletonInstance(uri, 1, 0, "Language", &_language);
    }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        // The dashboard's module is the client's plugin, loaded as the client loads it.
        engine->addImportPath(QStringLiteral(CORVELLA_DASHBOARD_IMPORT_DIR));
        if (_pseudo.entries() == 0)
            _pseudo.load(QStringLiteral(CORVELLA_GERMAN_TS));
        _pseudo.setEngine(engine);
        _language.setEngine(engine);
    }

    void cleanupTestCase() { _driver->shutdown(); }

private:
    TestDriver *_driver = nullptr;
    ContrastProbe _contrast;
    AccessibilityProbe _accessibility;
    FocusProbe _focus;
    PseudoTranslation _pseudo;
    LanguageSwitch _language;
};

QUICK_TEST_MAIN_WITH_SETUP(screens, Setup)

#include "tst_qml.moc"
