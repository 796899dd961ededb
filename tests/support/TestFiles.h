#pragma once

#include <QByteArray>
#include <QString>

// Every byte of the file at `path`; empty when it cannot be read, so a missing file fails
// the comparison that follows rather than the test's set-up.
QByteArray fileBytes(const QString &path);

// A file of the docket samples in the test data folder.
QString docketDataPath(const QString &name);
