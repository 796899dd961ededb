// The floor of the client's start-up: a bare QML window with one line of text (so the font
// start-up that any screen with text pays is in it), built with the client's flags, that
// ends at its first frame, as the client does under CORVELLA_EXIT_AT_FIRST_FRAME.
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <cstdlib>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    engine.loadData("import QtQuick\n"
                    "Window { visible: true; width: 1024; height: 768; color: \"white\"\n"
                    "    Text { anchors.centerIn: parent; text: \"Sign in\"; font.pixelSize: 24 } }");
    if (engine.rootObjects().isEmpty())
        return 1;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    QObject::connect(window, &QQuickWindow::frameSwapped, [] { std::_Exit(0); });
    return app.exec();
}
