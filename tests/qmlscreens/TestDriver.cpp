/*
 * Carries out what QML tests ask of the world around the screens. Calls on orders, settings and
 * announcements go to the application's own singletons, while network and storage calls work on
 * the fakes held by the TestPlatform, which the driver points to but does not own. Dashboard tests
 * get real HTTPS servers in this process, and the simulator runs as a child process whose output
 * and log file are read back. Both kinds of server bring their own CA, and the run trusts the one
 * set last, so each successful trusted start sets its CA again.
 */
#include "TestDriver.h"

#include "TestPlatform.h"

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
#include "presenter/OrdersListPresenter.h"
#include "settings/VendorSettings.h"

#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>

TestDriver::TestDriver(TestPlatform *platform)
    : _platform(platform)
{
    setMobile(false);
    setAppSize(1280, 800);
}

TestDriver::~TestDriver()
{
    // Stopped here rather than by the member destructors: _simDir is declared after _sim and so is
    // removed first, which would take the state folder from a running simulator. If the process
    // has already ended, the waits return at once and kill() has nothing to end.
    if (_sim) {
        _sim->terminate();
        if (!_sim->waitForFinished(10000))
            _sim->kill();
        _sim->waitForFinished(10000);
    }
}

void TestDriver::setMobile(bool mobile)
{
    RuntimeInfo::setVersionText(mobile ? QStringLiteral("AND 6.4.2") : QStringLiteral("LNX 6.4.2"));
    RuntimeInfo::setOsName(mobile ? QStringLiteral("Android") : QStringLiteral("Linux"));
    // Both facts are in place before the reset and the notification, so whoever reads them again
    // in response finds the new pair.
    DeviceInfo::resetForTesting();
    DeviceInfoSingleton::runtimeFactsChanged();
}

void TestDriver::setAppSize(qreal width, qreal height)
{
    RuntimeInfo::setAppSize(QSizeF(width, height));
    DeviceInfoSingleton::runtimeFactsChanged();
}

void TestDriver::signIn()
{
    AppModel::getInstance()->appController()->initService(
        QStringLiteral("staff@outlet.example"), QStringLiteral("secret"));
}

QStringList TestDriver::openRequestPaths() const
{
    QStringList paths;
    // Only the path is listed: a query such as "?day=1" does not show up here and plays no part in
    // the matching of answer() and failRequest().
    for (ScriptedHttpTransport::Transfer *t : _platform->transport.open())
        paths << t->request.url.path();
    return paths;
}

bool TestDriver::answer(const QString &pathEnd, const QString &body, int status)
{
    // The first match in the transport's order wins, and one call settles one transfer. "orders"
    // matches "/v1/orders" but also "/v1/reorders", so a test should pass enough of the path.
    // Returning right after respond() matters too: the answer may run code that changes the open
    // transfers, and the loop must not step on through them.
    for (ScriptedHttpTransport::Transfer *t : _platform->transport.open()) {
        if (t->request.url.path().endsWith(pathEnd)) {
            t->respond(status, body.toUtf8());
            return true;
        }
    }
    return false;
}

bool TestDriver::failRequest(const QString &pathEnd)
{
    for (ScriptedHttpTransport::Transfer *t : _platform->transport.open()) {
        if (t->request.url.path().endsWith(pathEnd)) {
            t->failIo();
            return true;
        }
    }
    return false;
}

void TestDriver::addNewOrder(const QString &id)
{
    OrdersListPresenter *orders = AppModel::getInstance()->ordersListPresenter();
    auto order = std::make_shared<OrderModel>();
    order->so_id = id;
    order->setStatus(QStringLiteral("PENDING"));
    // Id and status are filled in before the order is handed over, so the queue never sees a
    // half-made one.
    orders->beginOrderUpdates();
    orders->addOrder(order);
    orders->endOrderUpdates();
}

void TestDriver::clearOrders()
{
    AppModel::getInstance()->ordersListPresenter()->clear();
}

void TestDriver::announce(const QString &type)
{
    AppModel::getInstance()->appController()->dispatchEvent(Event(type));
}

void TestDriver::setVendorId(const QString &id)
{
    // Goes through the same persistence object that storedSaves() and storedSettings() read.
    VendorSettings::loadOrCreate(&_platform->persistence)->setVendorId(id);
}

void TestDriver::setAppVersion(const QString &version)
{
    VendorSettings::loadOrCreate(&_platform->persistence)->setAppVersion(version);
}

int TestDriver::storedSaves() const
{
    return _platform->persistence.saves();
}

QVariantMap TestDriver::storedSettings() const
{
    // A record that was never stored gives an empty map, not an error.
    return _platform->persistence.storedFields(VendorSettings::VENDOR_SETTINGS_OBJ_NAME)
        .value_or(QVariantMap());
}

QString TestDriver::installLog(int lines)
{
    // The old log is taken out of use before the assignment below destroys it; otherwise a message
    // logged in between could reach a deleted object.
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

QString TestDriver::clipboardText() const
{
    return QGuiApplication::clipboard()->text();
}

QStringList TestDriver::archiveEntries(const QString &path) const
{
    QProcess tar;
    tar.start(QStringLiteral("tar"), { QStringLiteral("-tzf"), path });
    tar.waitForFinished(30000);
    // The listing ends with a newline, and skipping empty parts drops the blank entry that would
    // follow it.
    return QString::fromUtf8(tar.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

QString TestDriver::screenshotPath(const QString &name) const
{
    QString dir = qEnvironmentVariable("CORVELLA_SCREENSHOTS");
    if (dir.isEmpty())
        dir = QStringLiteral(QMLSCREENS_BUILD_DIR) + QStringLiteral("/screenshots");
    QDir().mkpath(dir);
    return dir + QLatin1Char('/') + name + QStringLiteral(".png");
}

bool TestDriver::makeCertificates()
{
    // Only success is remembered, so a failed attempt is repeated at the next call.
    if (!_certsMade)
        _certsMade = CertificateStore(_certDir.path()).ensure();
    return _certsMade;
}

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
    // Port 0 lets the system pick a free port, so several servers can run side by side; the number
    // is known only after listen().
    if (!https->listen(QHostAddress::LocalHost, 0))
        return QString();
    // Read before the move, which leaves `https` empty.
    const quint16 port = https->serverPort();
    _servers.push_back(std::move(https));
    return QStringLiteral("https://127.0.0.1:%1").arg(port);
}

// "/vendor-dashboard/<id>" gives a small page, anything else 404; every request is recorded.
HttpAction TestDriver::dashboardAnswer(const HttpRequest &request)
{
    QVariantMap headers;
    for (const auto &[name, value] : request.headers)
        headers.insert(QString::fromLatin1(name.toLower()), QString::fromLatin1(value));
    // Recorded before the path is checked, so requests that end in 404 are listed too. "path"
    // holds the full request target, whereas the check below uses request.path.
    _httpsRequests.append(QVariantMap { { "method", QString::fromLatin1(request.method) },
        { "path", QString::fromLatin1(request.target) }, { "headers", headers },
        { "body", QString::fromLatin1(request.body) } });
    const QString prefix = QStringLiteral("/vendor-dashboard/");
    if (!request.path.startsWith(prefix)) {
        HttpResponse missing = HttpResponse::text(404, "not here");
        missing.setHeader("Connection", "close");
        return HttpAction::respond(missing);
    }
    // The prefix has 18 characters, so "/vendor-dashboard/42" leaves "42" and the title becomes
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

QString TestDriver::deadBase() const
{
    QTcpServer probe;
    // Binding for a moment yields a port that was free; once closed, connections to it are refused
    // unless another program takes it.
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
#ifdef QMLSCREENS_SIM_EXECUTABLE
    return true;
#else
    return false;
#endif
}

QString TestDriver::startSimulator()
{
#ifdef QMLSCREENS_SIM_EXECUTABLE
    // Already running: only the CA is set again, since startHttps(true) may have replaced it
    // meanwhile.
    if (!_simBase.isEmpty()) {
        RuntimeConfig::setCaFile(_simCa);
        return _simBase;
    }
    if (!_simDir.isValid())
        return QString();
    _sim = std::make_unique<QProcess>();
    // Keeps error output out of the lines parsed below and available for the warning if the
    // process ends early.
    _sim->setProcessChannelMode(QProcess::SeparateChannels);
    _sim->start(QStringLiteral(QMLSCREENS_SIM_EXECUTABLE),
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
        // Takes whole lines only; a partly received line stays buffered until its newline arrives.
        while (_sim->canReadLine()) {
            const QByteArray line = _sim->readLine().trimmed();
            if (line.startsWith(caFile))
                ca = QString::fromUtf8(line.mid(caFile.size()));
            if (line.startsWith(listening)) {
                if (ca.isEmpty() || !RuntimeConfig::setCaFile(ca)) {
                    qWarning() << "simulator CA unusable:" << ca;
                    return QString();
                }
                // Set only once address and CA are both usable, because a filled _simBase marks
                // the simulator as started for later calls and for simulatorRequests().
                _simCa = ca;
                _simBase = QString::fromUtf8(line.mid(listening.size()));
                return _simBase;
            }
        }
        // Checked after the buffered lines are used up, so a report printed just before the end
        // still counts.
        if (_sim->state() != QProcess::Running) {
            qWarning() << "simulator ended:" << _sim->readAllStandardError();
            return QString();
        }
        // Waits at most a second, so the loop regularly gets back to the state check and the
        // 60-second limit.
        _sim->waitForReadyRead(1000);
    }
    qWarning() << "simulator did not report its address";
    return QString();
#else
    return QString();
#endif
}

QVariantList TestDriver::simulatorRequests() const
{
    QVariantList all;
    QFile log(_simDir.path() + QStringLiteral("/requests.jsonl"));
    if (_simBase.isEmpty() || !log.open(QIODevice::ReadOnly))
        return all;
    for (const QByteArray &line : log.readAll().split('\n')) {
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        // Skips the empty piece after the last newline, and a line that is not yet completely
        // written, since neither parses to an object.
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
