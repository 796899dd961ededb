#include "ScreenInhibitor.h"

#include "DBusScreenInhibitor.h"

#include <QCoreApplication>
#include <QPointer>

namespace {
ScreenInhibitor *g_installed = nullptr;
// Goes with the application object, after its quit has let go of what it held.
QPointer<ScreenInhibitor> g_real;
} // namespace

ScreenInhibitor *ScreenInhibitor::instance()
{
    if (g_installed)
        return g_installed;
    if (!g_real)
        g_real = new DBusScreenInhibitor(QCoreApplication::instance());
    return g_real;
}

void ScreenInhibitor::setInstance(ScreenInhibitor *inhibitor)
{
    g_installed = inhibitor;
}
