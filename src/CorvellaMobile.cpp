#include "CorvellaMobile.h"

#include <QGuiApplication>

int CorvellaMobile::run(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    return 0;
}
