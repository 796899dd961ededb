#pragma once

#include <QObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QVariantList>
#include <memory>

class MessageLog;
class HttpServer;
struct HttpAction;
struct HttpRequest;
struct TestPlatform;

// What the QML tests reach of the world around the screens: the device profile, the
// scripted network that the report requests go to, the orders queue, the controller's
// announcements, screenshots, and HTTPS servers for the dashboard page.
class TestDriver : public QObject
{
    Q_OBJECT
public:
    explicit TestDriver(TestPlatform *platform);
    ~TestDriver() override;

    // A phone or tablet runtime ("AND 6.4.2"), or a desktop; the size in layout units.
    Q_INVOKABLE void setMobile(bool mobile);
    Q_INVOKABLE void setAppSize(qreal width, qreal height);

    // Makes the service facade, so that report requests go out on the scripted network.
    Q_INVOKABLE void signIn();
    // Paths of the requests that are still waiting for an answer.
    Q_INVOKABLE QStringList openRequestPaths() const;
    // Answers the open request whose path ends with `pathEnd` with `body`; false when none.
    Q_INVOKABLE bool answer(const QString &pathEnd, const QString &body, int status = 200);
    // Lets the open request whose path ends with `pathEnd` fail at the network.
    Q_INVOKABLE bool failRequest(const QString &pathEnd);
    // Puts a pending order into the orders queue.
    Q_INVOKABLE void addNewOrder(const QString &id);
    Q_INVOKABLE void clearOrders();
    // The controller announces `type`, as it does for the service's news.
    Q_INVOKABLE void announce(const QString &type);

    Q_INVOKABLE void setVendorId(const QString &id);
    Q_INVOKABLE void setAppVersion(const QString &version);
    Q_INVOKABLE int storedSaves() const;
    // The stored fields of the settings record as they were last written.
    Q_INVOKABLE QVariantMap storedSettings() const;

    Q_INVOKABLE QString screenshotPath(const QString &name) const;

    // The client's log in a folder of this run, with `lines` numbered lines in it; returns
    // the folder. A folder for a test to write into; what the clipboard holds; the names in
    // a .tar.gz archive.
    Q_INVOKABLE QString installLog(int lines);
    Q_INVOKABLE QString scratchFolder(const QString &name) const;
    Q_INVOKABLE QString clipboardText() const;
    Q_INVOKABLE QStringList archiveEntries(const QString &path) const;

    // An HTTPS server for the dashboard page. `trusted`: its certificate comes from the CA
    // that the run is told to trust; otherwise from a CA that nobody trusts.
    Q_INVOKABLE QString startHttps(bool trusted);
    // Requests the servers saw: {method, path, headers (map, lower-case names), body}.
    Q_INVOKABLE QVariantList httpsRequests() const;
    // A base address where nothing listens.
    Q_INVOKABLE QString deadBase() const;
    Q_INVOKABLE void setWebBase(const QString &base);

    // The stand-in ordering service, when it was built with the tests: started once per
    // run with no orders of its own, its CA made the one the run trusts. Returns its base
    // address, or an empty text when it is not built or does not come up.
    Q_INVOKABLE bool simulatorBuilt() const;
    Q_INVOKABLE QString startSimulator();
    // The requests the simulator logged: {method, path, headers (lower-case names), body}.
    Q_INVOKABLE QVariantList simulatorRequests() const;

private:
    bool makeCertificates();
    HttpAction dashboardAnswer(const HttpRequest &request);

    TestPlatform *_platform;
    QTemporaryDir _certDir;
    bool _certsMade = false;
    std::vector<std::unique_ptr<HttpServer>> _servers;
    QVariantList _httpsRequests;
    std::unique_ptr<QProcess> _sim;
    QTemporaryDir _simDir;
    QString _simBase;
    QString _simCa;
    QTemporaryDir _scratch;
    std::unique_ptr<MessageLog> _log;
};
