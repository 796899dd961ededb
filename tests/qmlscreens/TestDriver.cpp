#include "TestDriver.h"

#include "TestHttpsServer.h"
#include "TestPlatform.h"

#include "DeviceInfo.h"
#include "RuntimeConfig.h"
#include "RuntimeInfo.h"
#include "control/TabletAppController.h"
#include "model/AppModel.h"
#include "model/OrderModel.h"
#include "presenter/OrdersListPresenter.h"
#include "settings/VendorSettings.h"

#include <QDir>
#include <QFile>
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
    return run(dir, {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", name + ".key", "-out",
                     name + ".pem", "-days", "3", "-subj", "/CN=" + name, "-addext",
                     "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign"});
}

bool makeServer(const QString &dir, const QString &ca, const QString &name)
{
    QFile ext(dir + "/" + name + ".ext");
    if (!ext.open(QIODevice::WriteOnly))
        return false;
    ext.write("subjectAltName=IP:127.0.0.1,DNS:localhost\nextendedKeyUsage=serverAuth\n"
              "basicConstraints=CA:FALSE\nkeyUsage=digitalSignature,keyEncipherment\n");
    ext.close();
    return run(dir, {"req", "-newkey", "rsa:2048", "-nodes", "-keyout", name + ".key", "-out", name + ".csr",
                     "-subj", "/CN=127.0.0.1"})
        && run(dir, {"x509", "-req", "-in", name + ".csr", "-CA", ca + ".pem", "-CAkey", ca + ".key",
                     "-CAcreateserial", "-out", name + ".pem", "-days", "2", "-extfile", name + ".ext"});
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TestDriver::TestDriver(TestPlatform *platform) : _platform(platform)
{
    setMobile(false);
    setAppSize(1280, 800);
}

TestDriver::~TestDriver() = default;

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
    AppModel::getInstance()->appController()->initService(QStringLiteral("staff@outlet.example"),
                                                           QStringLiteral("secret"));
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
    return _platform->persistence.storedFields(VendorSettings::VENDOR_SETTINGS_OBJ_NAME).value_or(QVariantMap());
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
    if (_certsMade)
        RuntimeConfig::setCaFile(dir + "/trusted-ca.pem");
    return _certsMade;
}

QString TestDriver::startHttps(bool trusted)
{
    if (!makeCertificates())
        return QString();
    const QString dir = _certDir.path();
    const QString server = trusted ? "trusted-server" : "other-server";
    const QString ca = trusted ? "trusted-ca" : "other-ca";
    auto https = std::make_unique<TestHttpsServer>(
        QSslCertificate(readAll(dir + "/" + server + ".pem")),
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
