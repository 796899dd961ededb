// The Qt Quick Test runner of the screens: the setup object installs the test platform once
// per process and hands the tests their driver.
#include "ContrastProbe.h"
#include "TestDriver.h"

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
        _driver = new TestDriver(this);
    }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        engine->rootContext()->setContextProperty(QStringLiteral("TestDriver"), _driver);
        engine->rootContext()->setContextProperty(QStringLiteral("Contrast"), &_contrast);
    }

    void cleanupTestCase() { _driver->shutdown(); }

private:
    TestDriver *_driver = nullptr;
    ContrastProbe _contrast;
};

QUICK_TEST_MAIN_WITH_SETUP(screens, Setup)

#include "tst_qml.moc"
