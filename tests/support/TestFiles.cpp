/*
 * Reads whole files for comparison, builds paths to sample data, and walks a folder tree to list
 * entries whose mode is not strictly the owner's.
 */
#include "TestFiles.h"

#include <QDirIterator>
#include <QFile>

#include <sys/stat.h>

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString docketDataPath(const QString &name)
{
    return qEnvironmentVariable("CORVELLA_TEST_DATA") + QStringLiteral("/dockets/") + name;
}

QStringList notPrivateUnder(const QString &root)
{
    QStringList found;
    const auto check = [&](const QString &path) {
        struct stat status
        {
        };
        // lstat looks at a link itself, not its target; a link is neither folder nor regular file,
        // so it is not listed.
        if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
            return;
        const mode_t mode = status.st_mode & 07777;
        if ((S_ISDIR(status.st_mode) && mode != 0700) || (S_ISREG(status.st_mode) && mode != 0600))
            found << QStringLiteral("%1 %2").arg(path).arg(mode, 4, 8, QLatin1Char('0'));
    };
    // The iterator yields only what lies below `root`, so `root` needs a call of its own.
    check(root);
    for (QDirIterator it(
             root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
         it.hasNext();)
        check(it.next());
    return found;
}
