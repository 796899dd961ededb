#include "CorvellaMobile.h"

#include <QtQml/qqmlextensionplugin.h>

// The user interface module is linked in statically.
Q_IMPORT_QML_PLUGIN(com_corvella_vendorPlugin)

int main(int argc, char *argv[])
{
    return CorvellaMobile::run(argc, argv);
}
