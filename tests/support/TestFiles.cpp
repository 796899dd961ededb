/*
 * Reads sample files and builds their paths, looking up CORVELLA_TEST_DATA on each call.
 */
#include "TestFiles.h"

#include <QFile>

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString docketDataPath(const QString &name)
{
    return qEnvironmentVariable("CORVELLA_TEST_DATA") + QStringLiteral("/dockets/") + name;
}
