/*
 * Makes its five members the process-wide instances on construction; the destructor body sets
 * these back to null while the members still exist.
 */
#include "TestPlatform.h"

TestPlatform::TestPlatform()
{
    Scheduler::setInstance(&scheduler);
    HttpTransport::setInstance(&transport);
    PersistenceService::setInstance(&persistence);
    SecureStore::setInstance(&secureStore);
    ScreenInhibitor::setInstance(&screenInhibitor);
}

TestPlatform::~TestPlatform()
{
    Scheduler::setInstance(nullptr);
    HttpTransport::setInstance(nullptr);
    PersistenceService::setInstance(nullptr);
    SecureStore::setInstance(nullptr);
    ScreenInhibitor::setInstance(nullptr);
}
