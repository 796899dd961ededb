#include "TestDriver.h"

#include "TestHttpsServer.h"
#include "TestPlatform.h"

#include "DeviceInfo.h"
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

namespace {

bool run(const QString &dir, const QStringList &args)
{
    QProcess p;
    p.setWorkingDirectory(dir);
    p.start(QStringLiteral("openssl"), args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        qWarning() << "openssl" << args << p.readAllStandardError();
        return false;
    }
    return true;
}

bool makeCa(const QString &dir, const QString &name)
{
    return run(dir,
        { "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", name + ".key", "-out", name + ".pem",
            "-days", "3", "-subj", "/CN=" + name, "-addext", "basicConstraints=critical,CA:TRUE", "-addext",
            "keyUsage=critical,keyCertSign,cRLSign" });
}

bool makeServer(const QString &dir, const QString &ca, const QString &name)
{
    QFile ext(dir + "/" + name + ".ext");
    if (!ext.open(QIODevice::WriteOnly))
        return false;
    ext.write("subjectAltName=IP:127.0.0.1,DNS:localhost\nextendedKeyUsage=serverAuth\n"
              "basicConstraints=CA:FALSE\nkeyUsage=digitalSignature,keyEncipherment\n");
    ext.close();
    return run(dir,
               { "req", "-newkey", "rsa:2048", "-nodes", "-keyout", name + ".key", "-out", name + ".csr",
                   "-subj", "/CN=127.0.0.1" })
        && run(dir,
            { "x509", "-req", "-in", name + ".csr", "-CA", ca + ".pem", "-CAkey", ca + ".key",
                "-CAcreateserial", "-out", name + ".pem", "-days", "2", "-extfile", name + ".ext" });
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TestDriver::TestDriver(TestPlatform *platform)
    : _platform(platform)
{
    setMobile(false);
    setAppSize(1280, 800);
}

TestDriver::~TestDriver()
{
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
    DeviceInfo::resetForTesting();
}

void TestDriver::setAppSize(qreal width, qreal height)
{
    RuntimeInfo::setAppSize(QSizeF(width, height));
}

void TestDriver::signIn()
{
    AppModel::getInstance()->appController()->initService(
        QStringLiteral("staff@outlet.example"), QStringLiteral("secret"));
}

QStringList TestDriver::openRequestPaths() const
{
    QStringList paths;
    for (ScriptedHttpTransport::Transfer *t : _platform->transport.open())
        paths << t->request.url.path();
    return paths;
}

bool TestDriver::answer(const QString &pathEnd, const QString &body, int status)
{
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
    return _platform->persistence.storedFields(VendorSettings::VENDOR_SETTINGS_OBJ_NAME)
        .value_or(QVariantMap());
}

QString TestDriver::installLog(int lines)
{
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
    if (_certsMade)
        return true;
    const QString dir = _certDir.path();
    _certsMade = makeCa(dir, "trusted-ca") && makeServer(dir, "trusted-ca", "trusted-server")
        && makeCa(dir, "other-ca") && makeServer(dir, "other-ca", "other-server");
    return _certsMade;
}

QString TestDriver::startHttps(bool trusted)
{
    if (!makeCertificates())
        return QString();
    const QString dir = _certDir.path();
    const QString server = trusted ? "trusted-server" : "other-server";
    const QString ca = trusted ? "trusted-ca" : "other-ca";
    // The simulator may have made its own CA the trusted one earlier in the run.
    if (trusted)
        RuntimeConfig::setCaFile(dir + "/trusted-ca.pem");
    auto https = std::make_unique<TestHttpsServer>(QSslCertificate(readAll(dir + "/" + server + ".pem")),
        QSslCertificate::fromData(readAll(dir + "/" + ca + ".pem")),
        QSslKey(readAll(dir + "/" + server + ".key"), QSsl::Rsa));
    const quint16 port = https->start();
    _servers.push_back(std::move(https));
    return QStringLiteral("https://127.0.0.1:%1").arg(port);
}

QVariantList TestDriver::httpsRequests() const
{
    QVariantList all;
    for (const auto &server : _servers)
        all += server->requests();
    return all;
}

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
#ifdef QMLSCREENS_SIM_EXECUTABLE
    return true;
#else
    return false;
#endif
}

QString TestDriver::startSimulator()
{
#ifdef QMLSCREENS_SIM_EXECUTABLE
    if (!_simBase.isEmpty()) {
        RuntimeConfig::setCaFile(_simCa);
        return _simBase;
    }
    if (!_simDir.isValid())
        return QString();
    _sim = std::make_unique<QProcess>();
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
        while (_sim->canReadLine()) {
            const QByteArray line = _sim->readLine().trimmed();
            if (line.startsWith(caFile))
                ca = QString::fromUtf8(line.mid(caFile.size()));
            if (line.startsWith(listening)) {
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
