#pragma once

#include "CountingSoundPlayer.h"
#include "HttpTransport.h"
#include "LogCapture.h"
#include "MemorySecureStore.h"
#include "NetworkHttpTransport.h"
#include "PersistenceService.h"
#include "ServiceSim.h"

#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

class OrderPresenter;
class ServiceSim;
class TabletAppController;
class VendorSettings;

// The real network transport, with a count of the polling requests that ended in an I/O
// failure, so a test can tell after how many failures the client gave the connection up.
class ObservedTransport : public HttpTransport
{
public:
    HttpTransfer *start(const HttpRequestSpec &request, QString *error) override;
    int pollingIoFailures = 0;

private:
    NetworkHttpTransport _network;
};

// The client core as the application sets it up, on a settings folder of its own and
// pointed at `sim`. The real keyring is used when a session bus is there to reach it.
struct Client
{
    explicit Client(const ServiceSim &sim);
    ~Client();

    void signIn(const QString &user = DEMO_USER, const QString &password = DEMO_PASSWORD);

    int count(const QString &type) const { return int(events.count(type)); }
    VendorSettings *settings() const;
    OrderPresenter *presenter(const QString &soId) const;
    QString settingsFileText() const;

    LogCapture log;
    QTemporaryDir configDir;
    MemorySecureStore memoryStore;
    std::unique_ptr<SettingsPersistenceService> persistence;
    ObservedTransport transport;
    CountingSoundPlayer sound;
    TabletAppController *controller = nullptr;
    QStringList events;
    std::function<void(const QString &)> onEvent;
};
