/*
 * Stands in for the outside world of the application during a QML test run. It puts in-memory or
 * scripted versions of the scheduler, transport, storage, sound and window services in place of
 * the real ones, then feeds the application model with orders, answers and notices and reads back
 * what was requested or stored. Scripted requests move with the test's own clock, so a test
 * triggers something, calls `advance`, and then answers or inspects it. For screens that need real
 * network traffic it also runs local HTTPS servers and a simulator process. `reset` brings the
 * shared state back between tests, while servers and the simulator live until destruction.
 */
#include "TestDriver.h"

#include "CertificateStore.h"
#include "HttpServer.h"

#include "DeviceInfo.h"
#include "DeviceInfoSingleton.h"
#include "Logging.h"
#include "MessageLog.h"
#include "RuntimeConfig.h"
#include "RuntimeInfo.h"
#include "control/TabletAppController.h"
#include "model/AppModel.h"
#include "model/OrderModel.h"
#include "presenter/OrderPresenter.h"
#include "presenter/OrdersListPresenter.h"
#include "presenter/StatusAreaPresenter.h"
#include "settings/VendorSettings.h"

#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QJSValue>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTcpServer>
#include <QTest>

// The services are installed before VendorSettings is registered and the device facts are set, so
// that code reached from there already finds the replacements.
TestDriver::TestDriver(QObject *parent)
    : QObject(parent)
{
    Scheduler::setInstance(&_scheduler);
    PersistenceService::setInstance(&_persistence);
    SecureStore::setInstance(&_secureStore);
    SoundPlayer::setInstance(&_sound);
    WindowControl::setInstance(&_window);
    ScreenInhibitor::setInstance(&_screenInhibitor);
    installTransport();
    VendorSettings::registerType(&_persistence);
    RuntimeInfo::setAppVersion(QStringLiteral("1.0.0"));
    setDevice(QStringLiteral("LNX 6.4.2"), 1280, 800);
}

// The global instances are withdrawn first, so none is left pointing at a member of this object
// while it is being destroyed.
TestDriver::~TestDriver()
{
    shutdown();
    if (_sim) {
        _sim->terminate();
        // The simulator gets ten seconds to end by itself before it is killed. The second wait
        // lets the kill take effect, because a QProcess must not be destroyed while its program
        // still runs.
        if (!_sim->waitForFinished(10000))
            _sim->kill();
        _sim->waitForFinished(10000);
    }
}

// Can be called more than once: moving `_transport` away leaves it null, so the destructor's call
// does nothing after an earlier explicit one. `requests`, `openRequests`, `respond` and `failIo`
// use `_transport` unchecked and so belong before this call.
void TestDriver::shutdown()
{
    if (!_transport)
        return;
    // The application model stays: the QML engine may still hold its objects.
    Scheduler::setInstance(nullptr);
    HttpTransport::setInstance(nullptr);
    PersistenceService::setInstance(nullptr);
    SecureStore::setInstance(nullptr);
    SoundPlayer::setInstance(nullptr);
    WindowControl::setInstance(nullptr);
    ScreenInhibitor::setInstance(nullptr);
    // Kept rather than destroyed, so that a transfer still referred to elsewhere stays valid for
    // as long as this object does.
    _retired.push_back(std::move(_transport));
}

// Starts with an empty record of requests, since the lookups here read only the current transport.
// The former one is retired, not deleted, for the same reason as in `shutdown`.
void TestDriver::installTransport()
{
    if (_transport)
        _retired.push_back(std::move(_transport));
    _transport = std::make_unique<ScriptedHttpTransport>();
    _transport->setResponder([this](ScriptedHttpTransport::Transfer &transfer) {
        // The transport calls this at the scheduler's next turn (the next `advance`).
        if (_networkDown)
            transfer.failIo();
    });
    HttpTransport::setInstance(_transport.get());
}

// Brings the model, network, settings, window and device back to their starting state. The service
// is stopped before the orders are cleared and the transport is exchanged, so it is not running
// while they change underneath it. The clock, the clipboard, running servers and the simulator are
// left as they are.
void TestDriver::reset()
{
    AppModel *model = AppModel::getInstance();
    TabletAppController *controller = model->appController();
    controller->stopService();
    if (OrdersListPresenter *orders = model->ordersListPresenter())
        orders->clear();
    _networkDown = false;
    _sound.output = true;
    VendorSettings::loadOrCreate()->setAlertVolume(100);
    // Only notices posted through `postNotice` are known here; those the application raised itself
    // are not removed by this loop.
    for (const QString &key : std::as_const(_postedNotices))
        model->statusArea()->remove(key);
    _postedNotices.clear();
    installTransport();

    VendorSettings *shared = VendorSettings::loadOrCreate(&_persistence);
    // The record of a fresh install, preset wait times included.
    MemoryPersistenceService freshInstall;
    // The fresh values are copied into the existing record instead of replacing it, so screens and
    // presenters that hold the object see the reset too.
    shared->fromStored(VendorSettings::loadOrCreate(&freshInstall)->toStored());
    shared->setPassword(QString());
    // Writes the reset record back, so that `storedSettings` agrees with the live one.
    VendorSettings::save(&_persistence);

    _window.reset();
    _window.desktop = true;
    setDevice(QStringLiteral("LNX 6.4.2"), 1280, 800);
}

// Moves the test's clock by `ms`; work that waits for the scheduler, such as the transport's
// responder, gets its turn here and not by real time passing.
void TestDriver::advance(int ms)
{
    _scheduler.advance(ms);
}

qint64 TestDriver::now() const
{
    return _scheduler.now();
}

// Sets the scheduler's wall clock from an ISO 8601 text such as "2024-05-01T12:30:00". Text that
// does not parse yields an invalid QDateTime, which is passed on unchecked.
void TestDriver::setWallTime(const QString &iso)
{
    _scheduler.setWallNow(QDateTime::fromString(iso, Qt::ISODate));
}

namespace {
QByteArray headerOf(const HttpRequestSpec &request, const QByteArray &name)
{
    // Header names compare without regard to case, as HTTP demands. The first match wins, and a
    // missing header gives an empty value.
    for (const auto &[key, value] : request.headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}
} // namespace

// Flattens a request into plain strings that QML can compare. "path" leaves out host and query,
// which are found in "url".
QVariantMap TestDriver::describe(const HttpRequestSpec &request)
{
    return { { QStringLiteral("method"), QString::fromLatin1(request.method) },
        { QStringLiteral("path"), request.url.path() }, { QStringLiteral("url"), request.url.toString() },
        { QStringLiteral("body"), QString::fromUtf8(request.body) },
        { QStringLiteral("authorization"), QString::fromLatin1(headerOf(request, "Authorization")) } };
}

QVariantList TestDriver::requests() const
{
    QVariantList list;
    for (const HttpRequestSpec &request : _transport->requests())
        list.append(describe(request));
    return list;
}

QVariantList TestDriver::openRequests() const
{
    QVariantList list;
    for (ScriptedHttpTransport::Transfer *transfer : _transport->open())
        list.append(describe(transfer->request));
    return list;
}

// Answers every open request whose path contains `pathPart`, not just the first: with "/orders",
// both "/orders" and "/orders/5" are answered. The returned count lets a test notice that nothing
// was waiting.
int TestDriver::respond(const QString &pathPart, int status, const QString &body)
{
    int answered = 0;
    for (ScriptedHttpTransport::Transfer *transfer : _transport->open()) {
        if (!transfer->request.url.path().contains(pathPart))
            continue;
        transfer->respond(status, body.toUtf8(),
            { { QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json") } });
        ++answered;
    }
    return answered;
}

// Selects requests as `respond` does, but ends them with an I/O failure instead of an HTTP status.
int TestDriver::failIo(const QString &pathPart)
{
    int failed = 0;
    for (ScriptedHttpTransport::Transfer *transfer : _transport->open()) {
        if (!transfer->request.url.path().contains(pathPart))
            continue;
        transfer->failIo();
        ++failed;
    }
    return failed;
}

void TestDriver::setNetworkDown(bool down)
{
    // The flag covers requests still to come, through the responder set in `installTransport`;
    // those already open are failed at once below. An empty path part is contained in every path,
    // so it selects them all. Switching the network back on revives nothing that has failed.
    _networkDown = down;
    if (down)
        failIo(QString());
}

QString TestDriver::ordersPayload(const QVariantList &orders, bool isOpen) const
{
    QJsonArray list;
    for (const QVariant &order : orders) {
        QVariant plain = order;
        // An object literal from QML may arrive wrapped in a QJSValue, which has to be unwrapped
        // before `toMap` can see its fields.
        if (plain.canConvert<QJSValue>())
            plain = plain.value<QJSValue>().toVariant();
        list.append(QJsonObject::fromVariantMap(plain.toMap()));
    }
    QJsonObject root { { QStringLiteral("user_id"), QStringLiteral("7") },
        { QStringLiteral("vendor_id"), QStringLiteral("42") },
        { QStringLiteral("business_name"), QStringLiteral("Test Café") },
        { QStringLiteral("is_open"), isOpen }, { QStringLiteral("order"), list } };
    return QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Compact));
}

// Delivers orders straight to the presenter, without the transport. A payload that does not parse
// is dropped before the update begins, so `beginOrderUpdates` is always matched by
// `endOrderUpdates`.
void TestDriver::feedOrders(const QString &payload)
{
    OrdersListPresenter *orders = AppModel::getInstance()->ordersListPresenter();
    if (!orders) {
        // Called for its effect: the list presenter is looked up again once the controller has
        // been asked for.
        AppModel::getInstance()->appController();
        orders = AppModel::getInstance()->ordersListPresenter();
    }
    const auto records = OrderModel::fromJSON(payload);
    if (!records)
        return;
    orders->beginOrderUpdates();
    for (const OrderModelPtr &record : *records)
        orders->addOrder(record);
    orders->endOrderUpdates();
}

void TestDriver::backdateReceipt(const QString &soId, int ms)
{
    if (OrdersListPresenter *orders = AppModel::getInstance()->ordersListPresenter()) {
        // Makes the order look older without moving the clock: with `ms` 60000, a receipt stamp of
        // 100000 becomes 40000. Only the field changes; no signal is sent from here.
        if (const OrderModelPtr record = orders->getOrderForOrderId(soId))
            record->recv_timestamp_millis -= ms;
    }
}

// Hands the presenter an action's outcome directly, so no request needs to be open. Only the order
// id and the status are filled in.
void TestDriver::answerAction(const QString &soId, const QString &status)
{
    ActionResponseModel response;
    response.so_id = soId;
    response.status = status;
    if (OrdersListPresenter *orders = AppModel::getInstance()->ordersListPresenter())
        orders->sendOrderActionResponseNotice(response);
}

void TestDriver::failAttempt(const QString &soId)
{
    if (OrdersListPresenter *orders = AppModel::getInstance()->ordersListPresenter())
        if (OrderPresenter *order = orders->getPresenterForOrderId(soId))
            order->noteAttemptFailed();
}

QObject *TestDriver::settings() const
{
    // The lookup takes a non-const store, hence the cast in this const method.
    VendorSettings *record
        = VendorSettings::loadOrCreate(const_cast<MemoryPersistenceService *>(&_persistence));
    // Without this, the QML engine could take ownership of a parentless object returned from an
    // invokable method and garbage-collect the shared record.
    QQmlEngine::setObjectOwnership(record, QQmlEngine::CppOwnership);
    return record;
}

void TestDriver::saveSettings()
{
    VendorSettings::save(&_persistence);
}

// Reads what was last saved, not the live record: a change made through `settings` shows up only
// after a save. Gives an empty map when nothing is stored.
QVariantMap TestDriver::storedSettings() const
{
    return _persistence.storedFields(VendorSettings::VENDOR_SETTINGS_OBJ_NAME).value_or(QVariantMap());
}

int TestDriver::storedSaves() const
{
    return _persistence.saves();
}

void TestDriver::clearOrders()
{
    if (OrdersListPresenter *orders = AppModel::getInstance()->ordersListPresenter())
        orders->clear();
}

void TestDriver::announce(const QString &type)
{
    AppModel::getInstance()->appController()->dispatchEvent(Event(type));
}

void TestDriver::setSoundOutput(bool present)
{
    _sound.setOutput(present);
}

void TestDriver::postNotice(const QString &key, const QString &text, bool warning, bool dismissable)
{
    // Remembered so that `reset` can take the notice down again.
    _postedNotices.append(key);
    AppModel::getInstance()->statusArea()->show(key, text,
        warning ? StatusAreaPresenter::Level::Warning : StatusAreaPresenter::Level::Info, dismissable);
}

// The text's prefix decides the system: "LNX 6.4.2" gives Linux, and anything starting with "AND"
// gives Android. The change is announced last, after all facts are set and DeviceInfo has been
// reset, so that listeners do not read a half-changed device.
void TestDriver::setDevice(const QString &versionText, qreal width, qreal height)
{
    RuntimeInfo::setVersionText(versionText);
    RuntimeInfo::setOsName(
        versionText.startsWith(QLatin1String("AND")) ? QStringLiteral("Android") : QStringLiteral("Linux"));
    RuntimeInfo::setAppSize(QSizeF(width, height));
    DeviceInfo::resetForTesting();
    DeviceInfoSingleton::runtimeFactsChanged();
}

// Changes the size alone, as when a window is resized; version, system and DeviceInfo stay
// untouched.
void TestDriver::setAppSize(qreal width, qreal height)
{
    RuntimeInfo::setAppSize(QSizeF(width, height));
    DeviceInfoSingleton::runtimeFactsChanged();
}

void TestDriver::setDesktopWindow(bool present)
{
    _window.desktop = present;
}

// Accepts an item or a window. The key is sent to the window, so it reaches whatever holds the
// focus there, not necessarily `item`. An item outside any window, or null, makes this a no-op.
void TestDriver::keyClick(QObject *item, int key, int modifiers)
{
    auto *quickItem = qobject_cast<QQuickItem *>(item);
    QWindow *window = quickItem ? quickItem->window() : qobject_cast<QWindow *>(item);
    if (window)
        QTest::keyClick(window, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
}

QString TestDriver::screenshotDir() const
{
    QString dir = qEnvironmentVariable("CORVELLA_SCREENSHOTS");
    if (dir.isEmpty())
        dir = QStringLiteral(CORVELLA_DEFAULT_SCREENSHOTS);
    QDir().mkpath(dir);
    return dir;
}

QString TestDriver::installLog(int lines)
{
    // The old log is uninstalled first, because assigning `_log` destroys it and messages must not
    // go to a deleted object.
    MessageLog::install(nullptr);
    _log = std::make_unique<MessageLog>(_scratch.filePath(QStringLiteral("logs")));
    MessageLog::install(_log.get());
    for (int i = 0; i < lines; ++i)
        qCInfo(lcUi).noquote() << QStringLiteral("log line %1").arg(i);
    return _log->folder();
}

QString TestDriver::scratchFolder(const QString &name) const
{
    const QString path = _scratch.filePath(name);
    QDir().mkpath(path);
    return path;
}

// Creates an empty file, truncating one that exists. The folder must already be there, for
// instance from `scratchFolder`.
bool TestDriver::makeFile(const QString &path) const
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly);
}

QString TestDriver::clipboardText() const
{
    return QGuiApplication::clipboard()->text();
}

// Lists a gzipped tar archive with the system's `tar`, one entry per line of output. If `tar`
// cannot be started or prints nothing, the list is empty.
QStringList TestDriver::archiveEntries(const QString &path) const
{
    QProcess tar;
    tar.start(QStringLiteral("tar"), { QStringLiteral("-tzf"), path });
    tar.waitForFinished(30000);
    return QString::fromUtf8(tar.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

bool TestDriver::makeCertificates()
{
    // Only success is remembered, so a failed attempt is repeated on the next call.
    if (!_certsMade)
        _certsMade = CertificateStore(_certDir.path()).ensure();
    return _certsMade;
}

// Starts one more server on each call and returns its base address, or an empty string on failure.
// An untrusted server leaves the configured CA alone, so its certificate is judged against
// whatever was set before.
QString TestDriver::startHttps(bool trusted)
{
    if (!makeCertificates())
        return QString();
    const CertificateStore store(_certDir.path());
    // The simulator may have made its own CA the trusted one earlier in the run.
    if (trusted)
        RuntimeConfig::setCaFile(store.caFile());
    QSslConfiguration tls = trusted ? store.trustedConfiguration() : store.untrustedConfiguration();
    // The trusted server hands out its CA too, as a real site hands out its chain.
    if (trusted)
        tls.setLocalCertificateChain(
            QList<QSslCertificate> { tls.localCertificate() } + QSslCertificate::fromPath(store.caFile()));
    auto https = std::make_unique<HttpServer>();
    https->setTlsConfiguration(tls);
    https->setHandler([this](const HttpRequest &request) { return dashboardAnswer(request); });
    // Port 0 lets the system choose a free port, which is why the address can be built only after
    // listening.
    if (!https->listen(QHostAddress::LocalHost, 0))
        return QString();
    const quint16 port = https->serverPort();
    // The list keeps the server alive beyond this method; the local pointer would otherwise
    // destroy it on return.
    _servers.push_back(std::move(https));
    return QStringLiteral("https://127.0.0.1:%1").arg(port);
}

// "/vendor-dashboard/<id>" gives a small page, anything else 404; every request is recorded.
HttpAction TestDriver::dashboardAnswer(const HttpRequest &request)
{
    QVariantMap headers;
    // Names are lower-cased so a test can look them up however the client spelled them. Of a
    // repeated header, the last value stays.
    for (const auto &[name, value] : request.headers)
        headers.insert(QString::fromLatin1(name.toLower()), QString::fromLatin1(value));
    _httpsRequests.append(QVariantMap { { "method", QString::fromLatin1(request.method) },
        { "path", QString::fromLatin1(request.target) }, { "headers", headers },
        { "body", QString::fromLatin1(request.body) } });
    const QString prefix = QStringLiteral("/vendor-dashboard/");
    if (!request.path.startsWith(prefix)) {
        HttpResponse missing = HttpResponse::text(404, "not here");
        missing.setHeader("Connection", "close");
        return HttpAction::respond(missing);
    }
    // What follows the prefix is the id: "/vendor-dashboard/42" gives "42" and the title
    // "Dashboard 42".
    const QByteArray id = request.path.mid(prefix.size()).toLatin1();
    HttpResponse page = HttpResponse::text(200,
        "<html><head><title>Dashboard " + id + "</title></head><body style='font-family:sans-serif'>"
            + "<h1>Vendor dashboard " + id + "</h1><input id='search' autofocus></body></html>",
        "text/html");
    page.setHeader("Connection", "close");
    return HttpAction::respond(page);
}

QVariantList TestDriver::httpsRequests() const
{
    return _httpsRequests;
}

// Finds a port that was free a moment ago and closes it again, so that connecting there is refused
// for as long as nothing else binds it.
QString TestDriver::deadBase() const
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return QStringLiteral("https://127.0.0.1:%1").arg(port);
}

void TestDriver::setWebBase(const QString &base)
{
    RuntimeConfig::setWebBase(base);
}

bool TestDriver::simulatorBuilt() const
{
#ifdef CORVELLA_SIM_EXECUTABLE
    return true;
#else
    return false;
#endif
}

QString TestDriver::startSimulator()
{
#ifdef CORVELLA_SIM_EXECUTABLE
    if (!_simBase.isEmpty()) {
        // `startHttps` may have set another CA since the simulator was started, so its own is put
        // back before the known address is reused.
        RuntimeConfig::setCaFile(_simCa);
        return _simBase;
    }
    if (!_simDir.isValid())
        return QString();
    _sim = std::make_unique<QProcess>();
    // Keeps error output out of the lines parsed below; it is read separately if the simulator
    // ends early.
    _sim->setProcessChannelMode(QProcess::SeparateChannels);
    _sim->start(QStringLiteral(CORVELLA_SIM_EXECUTABLE),
        { "--port", "0", "--state-dir", _simDir.path(), "--order-interval", "0", "--initial-orders", "0",
            "--history-orders", "0" });
    if (!_sim->waitForStarted(30000)) {
        qWarning() << "simulator did not start:" << _sim->errorString();
        return QString();
    }
    // The address is the last line of its start-up report; the CA comes before it.
    const QByteArray listening("listening on ");
    const QByteArray caFile("ca-file: ");
    QString ca;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 60000) {
        while (_sim->canReadLine()) {
            const QByteArray line = _sim->readLine().trimmed();
            if (line.startsWith(caFile))
                ca = QString::fromUtf8(line.mid(caFile.size()));
            if (line.startsWith(listening)) {
                // `_simBase` is set only once the CA has been accepted, so a non-empty value means
                // a usable simulator to later calls.
                if (ca.isEmpty() || !RuntimeConfig::setCaFile(ca)) {
                    qWarning() << "simulator CA unusable:" << ca;
                    return QString();
                }
                _simCa = ca;
                _simBase = QString::fromUtf8(line.mid(listening.size()));
                return _simBase;
            }
        }
        if (_sim->state() != QProcess::Running) {
            qWarning() << "simulator ended:" << _sim->readAllStandardError();
            return QString();
        }
        // Waits at most a second at a time, so that an ended process and the overall limit of
        // sixty seconds are noticed even without output.
        _sim->waitForReadyRead(1000);
    }
    qWarning() << "simulator did not report its address";
    return QString();
#else
    return QString();
#endif
}

// Reads the simulator's request log afresh on each call and returns entries shaped like those of
// `httpsRequests`. The list is empty until `startSimulator` has succeeded.
QVariantList TestDriver::simulatorRequests() const
{
    QVariantList all;
    QFile log(_simDir.path() + QStringLiteral("/requests.jsonl"));
    if (_simBase.isEmpty() || !log.open(QIODevice::ReadOnly))
        return all;
    for (const QByteArray &line : log.readAll().split('\n')) {
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        // Skips the empty piece after the final newline, and any line that is not a complete JSON
        // object.
        if (o.isEmpty())
            continue;
        QVariantMap headers;
        const QJsonObject h = o.value("headers").toObject();
        for (auto it = h.begin(); it != h.end(); ++it)
            headers.insert(it.key().toLower(), it.value().toString());
        all << QVariantMap { { "method", o.value("method").toString() },
            { "path", o.value("path").toString() }, { "headers", headers },
            { "body", o.value("body").toString() } };
    }
    return all;
}
