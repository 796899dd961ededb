#pragma once
// The simulated ordering service: ties the HTTP server, accounts, order store, generator,
// faults, control endpoint and request log together, and decides for every request whether
// it is control, a fault, the dashboard or the API.

#include "AccountStore.h"
#include "ApiRouter.h"
#include "CertificateStore.h"
#include "FaultInjector.h"
#include "HttpServer.h"
#include "OrderGenerator.h"
#include "OrderStore.h"
#include "RequestLog.h"
#include "SimClock.h"

#include <QJsonArray>
#include <QObject>
#include <QTimer>
#include <memory>

struct SimulatorOptions
{
    quint16 port = 0; // 0: any free port
    QString stateDir;
    bool plainHttp = false;
    bool untrusted = false;
    QList<Account> accounts; // empty: the demo account
    quint64 seed = 1;
    double orderIntervalSecs = 30; // 0: no orders on a timer
    int initialOrders = 3; // per vendor, on a fresh state folder
    int historyOrders = 8; // per vendor and day, yesterday and the day before
    double topupShare = 0.15;
    int expireAfterSecs = 180; // negative: pending orders never expire
    bool startClosed = false;
    int waitTime = 10;
    QString requestLog; // empty: requests.jsonl in the state folder
    int controlPort = -1; // -1: none; 0: any free port
    QList<FaultRule> faults;
    QList<ChaosRule> chaos; // random faults from the start
    std::optional<quint64> chaosSeed; // none: one is drawn (and printed)

    // Fills the options from a command line; false with a message on a bad option.
    // help/version handling is the caller's; the parser is returned for its help text.
    static bool parse(
        const QStringList &arguments, SimulatorOptions *out, QString *error, QString *helpText = nullptr);
};

class Simulator : public QObject
{
    Q_OBJECT
public:
    static inline const QString CONTROL_PREFIX = QStringLiteral("/_control/");
    static inline const QByteArray REALM = "Corvella Vendor API";

    explicit Simulator(const SimulatorOptions &options, QObject *parent = nullptr);
    ~Simulator() override;

    bool start(QString *error);

    quint16 port() const { return m_port; }
    quint16 controlPort() const { return m_controlServer ? m_controlServer->serverPort() : 0; }
    QString baseUrl() const; // scheme, host and port, without "/1.0"
    QString caFile() const { return m_certs.caFile(); }
    QString requestLogFile() const { return m_log.fileName(); }
    QString stateDir() const { return m_options.stateDir; }
    bool isListening() const { return m_server.isListening(); }
    const SimulatorOptions &options() const { return m_options; }

    SimClock &clock() { return m_clock; }
    OrderStore &store() { return m_store; }
    const AccountStore &accounts() const { return m_accounts; }
    FaultInjector &faults() { return m_faults; }

    HttpAction handle(const HttpRequest &request);

    // Control operations, also used by the control endpoint.
    QList<Order> addOrders(
        const QString &vendorId, int count, std::optional<bool> topup, const QJsonObject &overrides = {});
    void setOpen(const QString &vendorId, bool open); // empty vendor id: every vendor
    void setUntrusted(bool untrusted);
    void setChaos(quint64 seed, const QList<ChaosRule> &rules); // empty rules: chaos off
    // Stops listening and drops every connection; comes back after the given seconds, or
    // only on comeUp() when 0.
    void goDown(int seconds);
    bool comeUp();
    void expireNow();

signals:
    void note(const QString &line); // a human-readable event for the console
    void requestLogged(const QJsonObject &entry);

private:
    HttpAction handleControl(const HttpRequest &request, QJsonObject *logExtra);
    HttpAction controlOnly(const HttpRequest &request);
    HttpResponse faultResponse(const FaultRule &rule, const HttpResponse &real) const;
    HttpResponse serve(const HttpRequest &request, QJsonObject *logExtra);
    void seedFreshState();
    void generateTick();
    void log(const HttpRequest &request, const QJsonObject &extra);
    QJsonObject stateJson() const;
    QJsonArray faultsJson() const;
    QJsonObject chaosJson() const;

    SimulatorOptions m_options;
    SimClock m_clock;
    AccountStore m_accounts;
    OrderStore m_store;
    OrderGenerator m_generator;
    FaultInjector m_faults;
    CertificateStore m_certs;
    RequestLog m_log;
    ApiRouter m_api;
    HttpServer m_server;
    std::unique_ptr<HttpServer> m_controlServer;
    QTimer m_orderTimer;
    QTimer m_expiryTimer;
    QTimer m_upTimer;
    quint16 m_port = 0;
    bool m_untrusted = false;
};
