#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>

namespace FuzzSupport {
// Once per process: a QCoreApplication (some readers use Qt's event and path machinery)
// and a message handler that drops qDebug output, which would otherwise dominate the run.
void init();
// The fuzz input as the text a reader gets from the network or a file: UTF-8, invalid
// sequences replaced, exactly as QString::fromUtf8 does for the real callers.
QString text(const uint8_t *data, size_t size);
}
