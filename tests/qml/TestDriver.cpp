#include "TestDriver.h"

#include "DeviceInfo.h"
#include "DeviceInfoSingleton.h"
#include "RuntimeInfo.h"
#include "control/TabletAppController.h"
#include "model/AppModel.h"
#include "model/OrderModel.h"
#include "presenter/OrderPresenter.h"
#include "presenter/OrdersListPresenter.h"
#include "presenter/StatusAreaPresenter.h"
#include "settings/VendorSettings.h"

#include <QDir>
#include <QJSValue>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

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

TestDriver::~TestDriver()
{
    shutdown();
}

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
    _retired.push_back(std::move(_transport));
}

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

void TestDriver::reset()
{
    AppModel *model = AppModel::getInstance();
    TabletAppController *controller = model->appController();
    controller->stopService();
    if (OrdersListPresenter *orders = model->ordersListPresenter())
        orders->clear();
    _networkDown = false;
    _sound.output = true;
    for (const QString &key : std::as_const(_postedNotices))
        model->statusArea()->remove(key);
    _postedNotices.clear();
    installTransport();

    VendorSettings *shared = VendorSettings::loadOrCreate(&_persistence);
    // The record of a fresh install, preset wait times included.
    MemoryPersistenceService freshInstall;
    shared->fromStored(VendorSettings::loadOrCreate(&freshInstall)->toStored());
    shared->setPassword(QString());
    VendorSettings::save(&_persistence);

    _window.reset();
    _window.desktop = true;
    setDevice(QStringLiteral("LNX 6.4.2"), 1280, 800);
}

void TestDriver::advance(int ms)
{
    _scheduler.advance(ms);
}

qint64 TestDriver::now() const
{
    return _scheduler.now();
}

namespace {
QByteArray headerOf(const HttpRequestSpec &request, const QByteArray &name)
{
    for (const auto &[key, value] : request.headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}
} // namespace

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
    _networkDown = down;
    if (down)
        failIo(QString());
}

QString TestDriver::ordersPayload(const QVariantList &orders, bool isOpen) const
{
    QJsonArray list;
    for (const QVariant &order : orders) {
        QVariant plain = order;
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

void TestDriver::feedOrders(const QString &payload)
{
    OrdersListPresenter *orders = AppModel::getInstance()->ordersListPresenter();
    if (!orders) {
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
        if (const OrderModelPtr record = orders->getOrderForOrderId(soId))
            record->recv_timestamp_millis -= ms;
    }
}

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
    VendorSettings *record
        = VendorSettings::loadOrCreate(const_cast<MemoryPersistenceService *>(&_persistence));
    QQmlEngine::setObjectOwnership(record, QQmlEngine::CppOwnership);
    return record;
}

void TestDriver::saveSettings()
{
    VendorSettings::save(&_persistence);
}

QVariantMap TestDriver::storedSettings() const
{
    return _persistence.storedFields(VendorSettings::VENDOR_SETTINGS_OBJ_NAME).value_or(QVariantMap());
}

void TestDriver::setSoundOutput(bool present)
{
    _sound.output = present;
}

void TestDriver::postNotice(const QString &key, const QString &text, bool warning, bool dismissable)
{
    _postedNotices.append(key);
    AppModel::getInstance()->statusArea()->show(key, text,
        warning ? StatusAreaPresenter::Level::Warning : StatusAreaPresenter::Level::Info, dismissable);
}

void TestDriver::setDevice(const QString &versionText, qreal width, qreal height)
{
    RuntimeInfo::setVersionText(versionText);
    RuntimeInfo::setAppSize(QSizeF(width, height));
    DeviceInfo::resetForTesting();
    DeviceInfoSingleton::runtimeFactsChanged();
}

void TestDriver::setDesktopWindow(bool present)
{
    _window.desktop = present;
}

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
