/*
 * Runs a local ordering service over HTTP or HTTPS, with generated orders, injected faults and a
 * control interface. Requests meet in handle(): control paths go to handleControl(), while others
 * first ask the fault injector and then, if the fault allows it, reach serve(), which checks the
 * sign-in and hands over to the API router or the dashboard. Timers create and expire orders in
 * the same store that the requests read. start() prepares certificates, log and saved state before
 * it opens a port, so the first request finds them ready. The optional control port has its own
 * server and stays reachable while goDown() keeps the main one closed.
 */
#include "Simulator.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>

// Only wires the parts together; no port is opened and no timer runs before start(). The store and
// the router hold pointers to members of this object.
Simulator::Simulator(const SimulatorOptions &options, QObject *parent)
    : QObject(parent)
    , m_options(options)
    , m_store(&m_clock)
    , m_generator(options.seed, options.topupShare)
    , m_certs(options.stateDir)
    , m_api(&m_store, &m_clock)
{
    // Ensures that there is at least one account, and so a vendor that addOrders() can fall back
    // on.
    if (m_options.accounts.isEmpty())
        m_accounts.add(AccountStore::demoAccount());
    for (const auto &a : m_options.accounts)
        m_accounts.add(a);
    for (const auto &f : m_options.faults)
        m_faults.add(f);
    // A seed that was not given is drawn at random. chaosJson() reports it, so a failing run can
    // be repeated.
    if (!m_options.chaos.isEmpty())
        m_faults.setChaos(
            m_options.chaosSeed.value_or(QRandomGenerator::system()->generate64()), m_options.chaos);
    m_server.setHandler([this](const HttpRequest &r) { return handle(r); });
    connect(&m_orderTimer, &QTimer::timeout, this, &Simulator::generateTick);
    connect(&m_expiryTimer, &QTimer::timeout, this, &Simulator::expireNow);
    m_upTimer.setSingleShot(true);
    connect(&m_upTimer, &QTimer::timeout, this, [this] { comeUp(); });
}

Simulator::~Simulator() = default;

// The port is taken from the listening server in start(), so the address is of use only after that
// has succeeded.
QString Simulator::baseUrl() const
{
    return QStringLiteral("%1://127.0.0.1:%2").arg(m_options.plainHttp ? "http" : "https").arg(m_port);
}

// Stops at the first step that fails and puts the reason in *error. The state folder comes first
// because state.json and, by default, the request log are kept in it.
bool Simulator::start(QString *error)
{
    if (m_options.stateDir.isEmpty() || !QDir().mkpath(m_options.stateDir)) {
        *error = "cannot use state folder \"" + m_options.stateDir + "\"";
        return false;
    }
    // The CA is made even for plain HTTP, so a later TLS run of the same folder is trusted.
    if (!m_certs.ensure()) {
        *error = m_certs.errorText();
        return false;
    }
    const QString logFile = m_options.requestLog.isEmpty()
        ? QDir(m_options.stateDir).filePath("requests.jsonl")
        : m_options.requestLog;
    if (!m_log.open(logFile)) {
        *error = "cannot open request log " + logFile;
        return false;
    }

    m_store.setStateFile(QDir(m_options.stateDir).filePath("state.json"));
    // A state that cannot be loaded counts as a first start.
    const bool fresh = !m_store.load();
    // Vendors found in the saved state keep their open state and wait time; one whose account is
    // new since the last run gets the values from the options.
    for (const QString &id : m_accounts.vendorIds())
        if (!m_store.hasVendor(id) || fresh)
            m_store.setVendor(id, { !m_options.startClosed, m_options.waitTime });
    if (m_options.startClosed) // an explicit command-line wish beats the saved state
        setOpen({}, false);
    // Done on a first start only, otherwise each restart would add another two days of history.
    if (fresh)
        seedFreshState();
    m_store.save();

    m_untrusted = m_options.untrusted;
    // Set before listen(), so that the very first connection already gets the chosen certificate.
    if (!m_options.plainHttp)
        m_server.setTlsConfiguration(
            m_untrusted ? m_certs.untrustedConfiguration() : m_certs.trustedConfiguration());
    if (!m_server.listen(QHostAddress::LocalHost, m_options.port)) {
        *error = QStringLiteral("cannot listen on 127.0.0.1:%1: %2")
                     .arg(m_options.port)
                     .arg(m_server.errorString());
        return false;
    }
    // Remembered so that comeUp() returns to the same port and the clients' address stays valid.
    m_port = m_server.serverPort();

    // A negative number means no control port. Its server is separate from m_server, which is the
    // only one that goDown() closes and setUntrusted() changes.
    if (m_options.controlPort >= 0) {
        m_controlServer = std::make_unique<HttpServer>();
        m_controlServer->setHandler([this](const HttpRequest &r) { return controlOnly(r); });
        if (!m_controlServer->listen(QHostAddress::LocalHost, quint16(m_options.controlPort))) {
            *error = "cannot listen on the control port: " + m_controlServer->errorString();
            return false;
        }
    }

    // With an interval of 0 or less no orders arrive by themselves, only through control requests.
    if (m_options.orderIntervalSecs > 0)
        m_orderTimer.start(int(m_options.orderIntervalSecs * 1000));
    m_expiryTimer.start(1000);
    return true;
}

// Gives each vendor historyOrders finished orders on each of the two days before today, and
// initialOrders waiting ones. Ids are taken in order of time within a vendor, oldest first.
void Simulator::seedFreshState()
{
    const QDateTime now = m_clock.now();
    const QDate today = m_clock.today();
    // The last payment to the vendor was at the start of the day before yesterday, so each
    // report has its own figures from the first start on.
    m_store.setLastPaymentAt(QDateTime(today.addDays(-2), QTime(0, 0)).toUTC());
    for (const QString &vendorId : m_accounts.vendorIds()) {
        for (int daysBack = 2; daysBack >= 1 && m_options.historyOrders > 0; --daysBack) {
            const QDateTime opening(today.addDays(-daysBack), QTime(7, 0));
            for (int n = 0; n < m_options.historyOrders; ++n) {
                // Spreads the orders evenly over eight hours from 7:00 local time: four of them
                // fall at 7:00, 9:00, 11:00 and 13:00. Multiplying before dividing keeps the steps
                // even, and 64 bits keep the product from overflowing.
                const QDateTime at = opening.addSecs(qint64(n) * 8 * 3600 / m_options.historyOrders);
                Order o = m_generator.make(m_store.takeNextId(), vendorId, at.toUTC());
                // History needs a finished status, because the next expiry check would turn old
                // pending orders into rejected ones, and reports count only finished orders.
                if (o.topup) {
                    o.status = OrderStatus::PAYMENT_RECEIVED;
                } else {
                    o.status = OrderStatus::READY;
                    o.isReady = true;
                    o.eta = 10;
                }
                m_store.add(o);
            }
        }
        // Initial orders wait already, a little apart, all well before they expire.
        for (int n = m_options.initialOrders - 1; n >= 0; --n) {
            // Counting n down makes the ids rise with time: three orders are 35, 20 and 5 seconds
            // old.
            const int ageSecs = 5 + n * 15;
            const QDateTime at = now.addSecs(-ageSecs);
            // Shortly after midnight the back-dated time would fall on yesterday and the order
            // would be missing from today's orders, so it is dated now instead.
            m_store.add(m_generator.make(
                m_store.takeNextId(), vendorId, at.toLocalTime().date() == today ? at : now));
        }
    }
}

// The open state is read at each tick, so the timer may keep running while an outlet is closed and
// orders resume once it opens.
void Simulator::generateTick()
{
    for (const QString &vendorId : m_accounts.vendorIds())
        if (m_store.vendor(vendorId).isOpen) // a closed outlet gets no orders
            addOrders(vendorId, 1, std::nullopt);
}

// An empty vendorId means the vendor of the first account. The open state is not looked at, so a
// control request can also add orders to a closed outlet. The overrides are the body of that
// request, of which "age", "customer_name" and "note" are read here.
QList<Order> Simulator::addOrders(
    const QString &vendorId, int count, std::optional<bool> topup, const QJsonObject &overrides)
{
    QList<Order> made;
    const QString vid = vendorId.isEmpty() ? m_accounts.vendorIds().value(0) : vendorId;
    for (int i = 0; i < count; ++i) {
        // A positive age back-dates the order, so a test can make one that is close to expiring.
        const qint64 age = overrides.value("age").toInteger(0);
        Order o = m_generator.make(m_store.takeNextId(), vid, m_clock.now().addSecs(-age), topup);
        if (overrides.contains("customer_name"))
            o.customerName = overrides.value("customer_name").toString();
        if (overrides.contains("note"))
            o.note = overrides.value("note").toString();
        made.append(m_store.add(o));
        emit note(QStringLiteral("new order %1 for vendor %2 (%3, %4, $%5)")
                      .arg(o.soId)
                      .arg(vid, o.status, o.customerName, moneyText(o.totalCents())));
    }
    return made;
}

// An empty vendorId means every vendor.
void Simulator::setOpen(const QString &vendorId, bool open)
{
    for (const QString &id : m_accounts.vendorIds()) {
        if (!vendorId.isEmpty() && id != vendorId)
            continue;
        // Reads the whole state and changes one member, so the wait time survives.
        VendorState v = m_store.vendor(id);
        v.isOpen = open;
        m_store.setVendor(id, v);
    }
}

// The flag is kept for plain HTTP too, where stateJson() reports it although there is no
// certificate to exchange.
void Simulator::setUntrusted(bool untrusted)
{
    m_untrusted = untrusted;
    if (m_options.plainHttp)
        return;
    m_server.setTlsConfiguration(
        untrusted ? m_certs.untrustedConfiguration() : m_certs.trustedConfiguration());
    // Kept-alive connections would go on with the old certificate; make clients reconnect.
    m_server.dropAllConnections();
}

void Simulator::setChaos(quint64 seed, const QList<ChaosRule> &rules)
{
    m_faults.setChaos(seed, rules);
    emit note(rules.isEmpty() ? QStringLiteral("chaos off")
                              : QStringLiteral("chaos on, seed %1 (%2 rules)").arg(seed).arg(rules.size()));
}

// Closing the server only stops new connections, so those already open are dropped separately.
// With 0 seconds no timer is started and the service stays down until comeUp() is called.
void Simulator::goDown(int seconds)
{
    m_server.close();
    m_server.dropAllConnections();
    emit note(seconds > 0 ? QStringLiteral("down for %1 s").arg(seconds) : QStringLiteral("down"));
    if (seconds > 0)
        m_upTimer.start(seconds * 1000);
}

// Used by the timer and by the "up" control request. Stopping the timer first keeps an early
// return from being followed by a second one, and a server that already listens counts as success,
// so repeated calls do no harm.
bool Simulator::comeUp()
{
    m_upTimer.stop();
    if (m_server.isListening())
        return true;
    const bool ok = m_server.listen(QHostAddress::LocalHost, m_port);
    emit note(ok ? QStringLiteral("up again on port %1").arg(m_port)
                 : "cannot listen again: " + m_server.errorString());
    return ok;
}

// May be called as often as needed: an order that has expired is no longer pending, so it is
// reported once.
void Simulator::expireNow()
{
    for (qint64 id : m_store.expire(m_options.expireAfterSecs))
        emit note(QStringLiteral("order %1 expired (REJECTED-TIMEOUT)").arg(id));
}

void Simulator::log(const HttpRequest &request, const QJsonObject &extra)
{
    // Built once, so the file and the signal carry the same entry and the same time.
    const QJsonObject entry = RequestLog::entry(request, m_clock.now(), extra);
    m_log.write(entry);
    emit requestLogged(entry);
}

// Builds the faults that are complete HTTP answers: Empty, BadJson and Status. handle() deals with
// the other kinds itself.
HttpResponse Simulator::faultResponse(const FaultRule &rule, const HttpResponse &real) const
{
    switch (rule.kind) {
    case FaultRule::Kind::Empty:
        return HttpResponse::text(200, {}, "application/json");
    case FaultRule::Kind::BadJson:
        // Breaks off inside a string, so parsing must fail although the status and content type
        // look right.
        return HttpResponse::text(200, "{\"order\": [ {\"so_id\": \"trunc", "application/json");
    case FaultRule::Kind::Status: {
        HttpResponse r = ApiRouter::error(rule.status, QStringLiteral("injected status %1").arg(rule.status));
        // The same challenge as in serve(), so clients treat an injected 401 like a real refusal.
        if (rule.status == 401)
            r.setHeader("WWW-Authenticate", "Basic realm=\"" + REALM + "\"");
        // Gives clients that follow redirects a target to act on.
        if (rule.status >= 300 && rule.status < 400)
            r.setHeader("Location", "https://127.0.0.1/moved");
        return r;
    }
    default:
        return real;
    }
}

HttpAction Simulator::handle(const HttpRequest &request)
{
    // Expiry is also checked on every request, so an answer never shows a stale pending order.
    expireNow();
    QJsonObject extra;
    // Split off before take(), so control requests neither suffer a fault nor use up a rule's
    // count.
    if (request.path.startsWith(CONTROL_PREFIX)) {
        const HttpAction a = handleControl(request, &extra);
        extra.insert("status", a.response.status);
        log(request, extra);
        return a;
    }

    // Asking already counts the request, so this must happen exactly once for each.
    const std::optional<FaultRule> fault = m_faults.take(QString::fromLatin1(request.method), request.path);
    HttpAction action;
    if (!fault) {
        action = HttpAction::respond(serve(request, &extra));
    } else {
        extra.insert("fault", fault->toJson());
        // Decides whether the service acts on the request. A delay always does, the five kinds
        // listed do so only with "apply", and Status, Endless, Huge and Trickle never do. A Close
        // with "apply" on an order acceptance thus leaves the order accepted while the client sees
        // a dropped connection.
        const bool carryOut = fault->kind == FaultRule::Kind::Delay
            || (fault->apply
                && (fault->kind == FaultRule::Kind::Close || fault->kind == FaultRule::Kind::Cut
                    || fault->kind == FaultRule::Kind::Hang || fault->kind == FaultRule::Kind::Empty
                    || fault->kind == FaultRule::Kind::BadJson));
        const HttpResponse real = carryOut ? serve(request, &extra) : HttpResponse {};
        if (carryOut) // what the service did, whatever the client gets to see of it
            extra.insert("served", real.status);
        switch (fault->kind) {
        case FaultRule::Kind::Close:
            action = HttpAction::close();
            break;
        case FaultRule::Kind::Cut:
            action = HttpAction::cut();
            break;
        case FaultRule::Kind::Hang:
            action = HttpAction::hang();
            break;
        case FaultRule::Kind::Delay:
            // The work is already done and only the answer waits, so other requests see its effect
            // in the meantime.
            action = HttpAction::respond(real, fault->delayMs);
            break;
        case FaultRule::Kind::Endless:
            action = HttpAction::endless(HttpResponse::text(200, {}, "application/json"));
            break;
        case FaultRule::Kind::Huge:
            action = HttpAction::stream(HttpResponse::text(200, {}, "application/json"), fault->bytes);
            break;
        case FaultRule::Kind::Trickle:
            // Announces far more than a test runs long enough to send.
            action = HttpAction::trickle(
                HttpResponse::text(200, {}, "application/json"), fault->delayMs, 1'000'000);
            break;
        default:
            action = HttpAction::respond(faultResponse(*fault, real));
            break;
        }
    }
    // Records what the client gets: a status for a full answer, a word for the rest. An entry with
    // "served" 200 and "outcome" "closed" shows a request that succeeded without the client
    // learning of it.
    switch (action.kind) {
    case HttpAction::Kind::Respond:
        extra.insert("status", action.response.status);
        break;
    case HttpAction::Kind::Close:
        extra.insert("outcome", "closed");
        break;
    case HttpAction::Kind::Cut:
        extra.insert("outcome", "cut");
        break;
    case HttpAction::Kind::Hang:
        extra.insert("outcome", "hung");
        break;
    case HttpAction::Kind::HeadersOnly:
        extra.insert("outcome", "headers only");
        break;
    case HttpAction::Kind::Endless:
        extra.insert("outcome", "endless");
        break;
    case HttpAction::Kind::Stream:
        extra.insert("outcome", "huge");
        break;
    case HttpAction::Kind::Trickle:
        extra.insert("outcome", "trickle");
        break;
    }
    log(request, extra);
    return action;
}

// The dashboard comes first because it needs no sign-in. The result of the sign-in goes into
// logExtra, so the log can tell a missing header from a refused one.
HttpResponse Simulator::serve(const HttpRequest &request, QJsonObject *logExtra)
{
    if (request.path.startsWith(ApiRouter::DASHBOARD_PREFIX))
        return ApiRouter::dashboard(request, m_accounts, m_store);
    // Demands the bare prefix or a slash after it, so that "/1.0x" is not taken for the API.
    if (request.path == ApiRouter::API_PREFIX || request.path.startsWith(ApiRouter::API_PREFIX + '/')) {
        const Account *account = m_accounts.authenticate(request.header("Authorization"));
        if (!account) {
            logExtra->insert("auth", request.header("Authorization").isEmpty() ? "missing" : "refused");
            HttpResponse r = ApiRouter::error(401, "sign-in refused");
            r.setHeader("WWW-Authenticate", "Basic realm=\"" + REALM + "\"");
            return r;
        }
        logExtra->insert("account", account->email);
        return m_api.route(request, *account);
    }
    return ApiRouter::error(404, "no such page: " + request.path);
}

// Passing through handle() gives control requests on this port the same expiry check and log entry
// as on the main one.
HttpAction Simulator::controlOnly(const HttpRequest &request)
{
    if (request.path.startsWith(CONTROL_PREFIX))
        return handle(request);
    return HttpAction::respond(ApiRouter::error(404, "the control port serves only " + CONTROL_PREFIX));
}

QJsonArray Simulator::faultsJson() const
{
    QJsonArray list;
    for (const auto &f : m_faults.rules())
        list.append(f.toJson());
    return list;
}

QJsonObject Simulator::chaosJson() const
{
    QJsonArray rules;
    for (const auto &c : m_faults.chaosRules())
        rules.append(c.toJson());
    QJsonObject injected;
    // A copy held in a variable, so that begin() and end() belong to the same map.
    const auto counts = m_faults.chaosInjected();
    for (auto it = counts.begin(); it != counts.end(); ++it)
        injected.insert(it.key(), it.value());
    // The seed as text: a JSON number loses the low bits of a 64-bit value.
    return { { "on", m_faults.chaosOn() }, { "seed", QString::number(m_faults.chaosSeed()) },
        { "rules", rules }, { "injected", injected } };
}

QJsonObject Simulator::stateJson() const
{
    QJsonArray vendors;
    for (const QString &id : m_accounts.vendorIds()) {
        const VendorState v = m_store.vendor(id);
        // byVendor() needs no null check here, as the ids come from the same accounts.
        vendors.append(
            QJsonObject { { "vendor_id", id }, { "business_name", m_accounts.byVendor(id)->businessName },
                { "is_open", v.isOpen }, { "wait_time", v.waitTime } });
    }
    QJsonArray orders;
    // Read once, so the ages of all orders refer to the same moment.
    const QDateTime now = m_clock.now();
    for (const auto &o : m_store.all()) {
        QJsonObject w = o.toWire(now);
        w.insert("vendor_id", o.vendorId);
        if (!o.rejectReason.isEmpty()) // not on the wire, but a test checks what staff gave
            w.insert("reject_reason", o.rejectReason);
        orders.append(w);
    }
    return QJsonObject { { "port", m_port }, { "listening", m_server.isListening() },
        { "untrusted", m_untrusted }, { "ca_file", caFile() }, { "request_log", requestLogFile() },
        { "clock_offset_seconds", m_clock.offsetSeconds() }, { "next_so_id", m_store.peekNextId() },
        { "vendors", vendors }, { "faults", faultsJson() }, { "chaos", chaosJson() }, { "orders", orders } };
}

// Checks what all requests share first, namely the peer, the body and the vendor, and then picks
// the action by path and method.
HttpAction Simulator::handleControl(const HttpRequest &request, QJsonObject *logExtra)
{
    logExtra->insert("control", true);
    if (!request.peer.isLoopback())
        return HttpAction::respond(ApiRouter::error(403, "control is for loopback clients only"));
    const QString what = request.path.mid(CONTROL_PREFIX.size());
    const QByteArray &m = request.method;
    QJsonObject body;
    // An empty body counts as an empty object, so requests that are content with the defaults need
    // none.
    if (!request.body.trimmed().isEmpty()) {
        QJsonParseError pe;
        const QJsonDocument doc = QJsonDocument::fromJson(request.body, &pe);
        if (pe.error != QJsonParseError::NoError || !doc.isObject())
            return HttpAction::respond(ApiRouter::error(400, "body must be a JSON object"));
        body = doc.object();
    }
    const auto ok = [](QJsonObject o = {}) {
        o.insert("status", "SUCCESS");
        return HttpAction::respond(HttpResponse::json(200, o));
    };
    const auto bad = [](const QString &msg) { return HttpAction::respond(ApiRouter::error(400, msg)); };
    // Accepts the id as a number or as text and compares it as text, so 1001 and "1001" name the
    // same vendor.
    const QString vendorId = body.value("vendor_id").isDouble()
        ? QString::number(body.value("vendor_id").toInteger())
        : body.value("vendor_id").toString();
    // An empty id passes: it means every vendor for "outlet" and the first one for "orders".
    if (!vendorId.isEmpty() && !m_accounts.byVendor(vendorId))
        return bad("unknown vendor " + vendorId);

    if (what == "state" && m == "GET")
        return ok(stateJson());
    if (what == "orders" && m == "POST") {
        const int count = body.value("count").toInt(1);
        if (count < 1 || count > 100)
            return bad("count must be 1..100");
        // Absent and false differ: without "topup" the generator's seed decides, while false asks
        // for a food order.
        std::optional<bool> topup;
        if (body.contains("topup"))
            topup = body.value("topup").toBool();
        QJsonArray list;
        for (const auto &o : addOrders(vendorId, count, topup, body))
            list.append(o.toWire(m_clock.now()));
        return ok({ { "orders", list } });
    }
    if (what == "outlet" && m == "POST") {
        if (!body.value("open").isBool())
            return bad("body must be {\"open\": true|false, \"vendor_id\": optional}");
        setOpen(vendorId, body.value("open").toBool());
        emit note(body.value("open").toBool() ? "outlet opened" : "outlet closed");
        return ok();
    }
    if (what == "faults") {
        if (m == "GET")
            return ok({ { "faults", faultsJson() } });
        if (m == "DELETE") {
            m_faults.clear();
            return ok();
        }
        if (m == "POST") {
            // The body is either a list under "faults" or a single rule itself.
            const QJsonArray given
                = body.contains("faults") ? body.value("faults").toArray() : QJsonArray { body };
            // Collected first and added only when all are valid, so a refused request leaves the
            // active rules unchanged.
            QList<FaultRule> rules;
            for (const auto &v : given) {
                QString error;
                const auto rule = FaultRule::fromJson(v.toObject(), &error);
                if (!rule)
                    return bad(error);
                rules.append(*rule);
            }
            for (const auto &r : rules)
                m_faults.add(r);
            return ok();
        }
    }
    if (what == "faults/clear" && m == "POST") {
        m_faults.clear();
        return ok();
    }
    if (what == "chaos") {
        if (m == "GET")
            return ok(chaosJson());
        if (m == "DELETE") {
            // An empty rule list switches chaos off and clears its counters; the seed then has no
            // effect.
            setChaos(0, {});
            return ok(chaosJson());
        }
        if (m == "POST") {
            QList<ChaosRule> rules;
            for (const auto &v : body.value("rules").toArray()) {
                QString error;
                const auto rule = ChaosRule::fromJson(v.toObject(), &error);
                if (!rule)
                    return bad(error);
                rules.append(*rule);
            }
            bool seeded = false;
            // Goes through text so that both forms are accepted. Given as text, a seed from
            // chaosJson() keeps all its 64 bits.
            const quint64 seed = body.value("seed").toVariant().toString().toULongLong(&seeded);
            if (body.contains("seed") && !seeded)
                return bad("\"seed\" must be a whole number (as a number or as text)");
            // The answer below names the seed even when it was drawn here, so the caller can note
            // it for a replay.
            setChaos(seeded ? seed : QRandomGenerator::system()->generate64(), rules);
            return ok(chaosJson());
        }
    }
    if (what == "untrusted" && m == "POST") {
        setUntrusted(body.value("enabled").toBool(true));
        return ok({ { "untrusted", m_untrusted } });
    }
    if (what == "down" && m == "POST") {
        const int seconds = body.value("seconds").toInt(5);
        if (seconds < 0)
            return bad("seconds must be 0 or more");
        if (seconds == 0 && !m_controlServer)
            return bad("down for good needs --control-port, to come up again");
        // Answer first, then go: the caller's connection is one of those dropped.
        QTimer::singleShot(50, this, [this, seconds] { goDown(seconds); });
        return ok({ { "seconds", seconds } });
    }
    if (what == "up" && m == "POST")
        return comeUp() ? ok() : HttpAction::respond(ApiRouter::error(500, m_server.errorString()));
    if (what == "clock" && m == "POST") {
        if (!body.value("advance").isDouble())
            return bad("body must be {\"advance\": seconds}");
        m_clock.advance(body.value("advance").toInteger());
        // Expires at once, so the orders that the jump made too old are already rejected when the
        // caller gets its answer.
        expireNow();
        return ok({ { "clock_offset_seconds", m_clock.offsetSeconds() } });
    }
    if (what == "expire" && m == "POST") {
        expireNow();
        return ok();
    }
    if (what == "payment" && m == "POST") {
        // Uses the simulated time, so a payment after a clock jump is dated after it too.
        m_store.setLastPaymentAt(m_clock.now());
        return ok();
    }
    // Also reached by a known path with a method it does not take.
    return HttpAction::respond(
        ApiRouter::error(404, "unknown control request " + QString::fromLatin1(m) + ' ' + request.path));
}
