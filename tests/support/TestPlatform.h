#pragma once

#include "MemoryPersistenceService.h"
#include "MemorySecureStore.h"
#include "RecordingScreenInhibitor.h"
#include "ScriptedHttpTransport.h"
#include "VirtualScheduler.h"

// The platform of a unit test: virtual time, a scripted network, in-memory storage and a
// screen inhibitor that only records, installed for the lifetime of the object and removed again when it
// goes.
struct TestPlatform
{
    TestPlatform();
    ~TestPlatform();

    VirtualScheduler scheduler;
    ScriptedHttpTransport transport;
    MemoryPersistenceService persistence;
    MemorySecureStore secureStore;
    RecordingScreenInhibitor screenInhibitor;
};
