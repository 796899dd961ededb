/*
 * Builds the client core inside a test process: the constructor points the configuration at the
 * simulator, installs the test's own services as the process-wide instances, then creates the
 * AppModel and records its events. signIn() starts the service, after which tests read the outcome
 * through the events, settings, presenters and settings file. The destructor clears those shared
 * instances, so two Clients must not overlap.
 */
#include "ClientCore.h"

#include "RuntimeConfig.h"
#include "ServiceSim.h"
#include "control/TabletAppController.h"
#include "event/OnNewServerDataReadyEvent.h"
#include "event/OrderServiceEvent.h"
#include "model/AppModel.h"
#include "presenter/OrdersListPresenter.h"
#include "settings/VendorSettings.h"

#include <QFile>
#include <QTest>

HttpTransfer *ObservedTransport::start(const HttpRequestSpec &request, QString *error)
{
    HttpTransfer *transfer = _network.start(request, error);
    const QString path = request.url.path();
    const bool polling = path.startsWith(QLatin1String("/1.0/orders/menu"))
        || path.startsWith(QLatin1String("/1.0/vendors/wait-time"));
    // Connected before the caller's own handler, so the count already holds a failure
    // when the client reacts to it.
    if (transfer && polling)
        QObject::connect(transfer, &HttpTransfer::ioError, transfer, [this] { ++pollingIoFailures; });
    return transfer;
}

Client::Client(const ServiceSim &sim)
{
    // The simulator must be up by now, since it reports its port and CA path only while starting.
    RuntimeConfig::setApiHost(sim.apiHost());
    QString error;
    if (!RuntimeConfig::setCaFile(sim.caFile(), &error))
        qFatal("cannot trust the simulator's CA: %s", qPrintable(error));
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        qInfo("No session bus: the password goes to an in-memory store instead of the keyring.");
        SecureStore::setInstance(&memoryStore);
    }
    persistence = std::make_unique<SettingsPersistenceService>(configDir.path());
    PersistenceService::setInstance(persistence.get());
    VendorSettings::registerType();
    HttpTransport::setInstance(&transport);
    SoundPlayer::setInstance(&sound);
    // Drops a model left from earlier, so that the next getInstance() builds one with the
    // instances above already in place.
    AppModel::destroyInstance();
    controller = AppModel::getInstance()->appController();
    QStringList types = OrderServiceEvent::allTypes();
    types << OnNewServerDataReadyEvent::NEW_ORDER_READY_EVENT;
    for (const QString &type : types) {
        // The type is recorded before onEvent runs, so a hook that calls count() finds the current
        // event included.
        controller->addEventListener(type, [this](const Event &e) {
            events << e.type();
            if (onEvent)
                onEvent(e.type());
        });
    }
}

Client::~Client()
{
    // The debug log is kept out of the test output; a failing test shows its tail.
    if (QTest::currentTestFailed()) {
        const QStringList &lines = log.lines();
        for (qsizetype i = qMax<qsizetype>(0, lines.size() - 60); i < lines.size(); ++i)
            qInfo().noquote() << "log:" << lines[i];
    }
    // The service stops and the model goes while the instances are still set. The members behind
    // those instances are destroyed only after this body, when no shared pointer leads to them any
    // more.
    controller->stopService();
    AppModel::destroyInstance();
    SoundPlayer::setInstance(nullptr);
    HttpTransport::setInstance(nullptr);
    PersistenceService::setInstance(nullptr);
    SecureStore::setInstance(nullptr);
}

void Client::signIn(const QString &user, const QString &password)
{
    controller->initService(user, password);
    controller->startService();
}

VendorSettings *Client::settings() const
{
    return controller->vendorSettings();
}

OrderPresenter *Client::presenter(const QString &soId) const
{
    return AppModel::getInstance()->ordersListPresenter()->getPresenterForOrderId(soId);
}

QString Client::settingsFileText() const
{
    QFile f(persistence->filePath());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
