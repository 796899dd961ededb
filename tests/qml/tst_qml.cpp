// The Qt Quick Test runner of the screens: the setup object installs the test platform once
// per process and hands the tests their driver.
#include "AccessibilityProbe.h"
#include "ContrastProbe.h"
#include "FocusProbe.h"
#include "LanguageSwitch.h"
#include "PseudoTranslation.h"
#include "TestDriver.h"
#include "Translation.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

Q_IMPORT_QML_PLUGIN(vendorclienttabletPlugin)

class Setup : public QObject
{
    Q_OBJECT
public slots:
    void applicationAvailable()
    {
        QQuickStyle::setStyle(QStringLiteral("Basic"));
        // As the client does at start: English, whose translation gives the plural forms.
        Translation::install(QLocale(QLocale::English));
        _driver = new TestDriver(this);
    }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        engine->rootContext()->setContextProperty(QStringLiteral("TestDriver"), _driver);
        engine->rootContext()->setContextProperty(QStringLiteral("Contrast"), &_contrast);
        engine->rootContext()->setContextProperty(QStringLiteral("Accessibility"), &_accessibility);
        engine->rootContext()->setContextProperty(QStringLiteral("Focus"), &_focus);
        if (_pseudo.entries() == 0)
            _pseudo.load(QStringLiteral(CORVELLA_GERMAN_TS));
        _pseudo.setEngine(engine);
        engine->rootContext()->setContextProperty(QStringLiteral("PseudoTexts"), &_pseudo);
        _language.setEngine(engine);
        engine->rootContext()->setContextProperty(QStringLiteral("Language"), &_language);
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
