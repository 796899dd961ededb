#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Every byte of the file at `path`; empty when it cannot be read, so a missing file fails
// the comparison that follows rather than the test's set-up.
QByteArray fileBytes(const QString &path);

// A file of the docket samples in the test data folder.
QString docketDataPath(const QString &name);

// Every folder (from `root` down) that is not 0700 and every file that is not 0600, as
// "path mode" lines: empty when all of it is the user's alone.
QStringList notPrivateUnder(const QString &root);
