// The Qt Quick Test runner of the screens: the setup object installs the test platform once
// per process and hands it to the test module CorvellaTest (TestModule.h).
#include "TestModule.h"
#include "Translation.h"

#include <QQmlEngine>
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

Q_IMPORT_QML_PLUGIN(com_corvella_vendorPlugin)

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
        TestDriverSingleton::driver = _driver;
    }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        // The dashboard's module is the client's plugin, loaded as the client loads it.
        engine->addImportPath(QStringLiteral(CORVELLA_DASHBOARD_IMPORT_DIR));
    }

    void cleanupTestCase() { _driver->shutdown(); }

private:
    TestDriver *_driver = nullptr;
};

QUICK_TEST_MAIN_WITH_SETUP(screens, Setup)

#include "tst_qml.moc"
