#pragma once

#include "MemoryPersistenceService.h"
#include "MemorySecureStore.h"
#include "ScriptedHttpTransport.h"
#include "VirtualScheduler.h"

// The platform of a unit test: virtual time, a scripted network and in-memory storage,
// installed for the lifetime of the object and removed again when it goes.
struct TestPlatform
{
    TestPlatform();
    ~TestPlatform();

    VirtualScheduler scheduler;
    ScriptedHttpTransport transport;
    MemoryPersistenceService persistence;
    MemorySecureStore secureStore;
};
