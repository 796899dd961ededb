// Faults, the control endpoint, the request log and the command line, in-process.

#include "SimTestSupport.h"

#include <QFile>

// Most tests build a SimFixture and hand requests straight to its simulator, with no socket
// between. handle() returns the whole HttpAction, needed where a fault gives no answer; call()
// returns just the HttpResponse. The rest test the rule parsers, the injector, the account store
// and the order generator on their own.
class TestFaults : public QObject
{
    Q_OBJECT

private:
    // Builds a request to the control endpoint. An empty object is sent as no body at all, not as
    // "{}", and the last argument, where other tests pass basicAuth(), stays empty: control
    // requests carry no credentials.
    static HttpRequest control(const QByteArray &method, const QString &what, const QJsonObject &body = {})
    {
        return apiRequest(method, Simulator::CONTROL_PREFIX + what,
            body.isEmpty() ? QByteArray() : QJsonDocument(body).toJson(), {});
    }

private slots:
    // Some values switch a check off: a status of -1 skips both status and JSON, an empty header
    // name skips the header, and zero announced bytes skips the size. The delay is compared in
    // every row.
    void faultKinds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind"); // HttpAction::Kind
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("header"); // one that must be set
        QTest::addColumn<bool>("validJson");
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<qint64>("announcedBytes");
        QTest::newRow("status 503") << "status=503" << int(HttpAction::Kind::Respond) << 503 << QByteArray()
                                    << true << 0 << qint64(0);
        // HTTP requires a 401 to name its scheme in WWW-Authenticate, and a client can follow a
        // 301 only with a Location, so these two rows ask for the header as well.
        QTest::newRow("status 401 asks for Basic")
            << "status=401" << int(HttpAction::Kind::Respond) << 401 << QByteArray("WWW-Authenticate") << true
            << 0 << qint64(0);
        QTest::newRow("status 301 moves") << "status=301" << int(HttpAction::Kind::Respond) << 301
                                          << QByteArray("Location") << true << 0 << qint64(0);
        // A body of no bytes is not valid JSON, so false here stands for the missing body.
        QTest::newRow("empty 200") << "empty" << int(HttpAction::Kind::Respond) << 200 << QByteArray()
                                   << false << 0 << qint64(0);
        QTest::newRow("invalid JSON")
            << "badjson" << int(HttpAction::Kind::Respond) << 200 << QByteArray() << false << 0 << qint64(0);
        // The connection ends without an answer, so there is no status to compare, and the false
        // for JSON is never looked at.
        QTest::newRow("close") << "close" << int(HttpAction::Kind::Close) << -1 << QByteArray() << false << 0
                               << qint64(0);
        QTest::newRow("hang") << "hang" << int(HttpAction::Kind::Hang) << -1 << QByteArray() << false << 0
                              << qint64(0);
        QTest::newRow("cut") << "cut" << int(HttpAction::Kind::Cut) << -1 << QByteArray() << false << 0
                             << qint64(0);
        // A delay changes nothing but the time: the normal 200 with valid JSON comes back, with
        // 250 in delayMs.
        QTest::newRow("delay") << "delay=250" << int(HttpAction::Kind::Respond) << 200 << QByteArray() << true
                               << 250 << qint64(0);
        // The zero means the size is not checked here, not that nothing is announced.
        QTest::newRow("endless") << "endless" << int(HttpAction::Kind::Endless) << 200 << QByteArray()
                                 << false << 0 << qint64(0);
        // Five thousand million does not fit in 32 bits, so this row fails if the size passes
        // through an int anywhere on its way.
        QTest::newRow("huge") << "huge=5000000000" << int(HttpAction::Kind::Stream) << 200 << QByteArray()
                              << false << 0 << qint64(5000000000);
        QTest::newRow("huge by default") << "huge" << int(HttpAction::Kind::Stream) << 200 << QByteArray()
                                         << false << 0 << qint64(200000000);
        // The number after trickle is a time and lands in delayMs; the size announced is a fixed
        // 1000000 bytes.
        QTest::newRow("trickle") << "trickle=3000" << int(HttpAction::Kind::Trickle) << 200 << QByteArray()
                                 << false << 3000 << qint64(1000000);
    }
    void faultKinds()
    {
        QFETCH(QString, text);
        QFETCH(int, kind);
        QFETCH(int, status);
        QFETCH(QByteArray, header);
        QFETCH(bool, validJson);
        QFETCH(int, delayMs);
        QFETCH(qint64, announcedBytes);
        SimulatorOptions o = SimFixture::quiet();
        QString error;
        // The path is added as one more option after the row's own text, so the rule can hit only
        // the menu request made below.
        const auto rule = FaultRule::fromText(text + ",path=/1.0/orders/menu", &error);
        QVERIFY2(rule, qPrintable(error));
        o.faults = { *rule };
        SimFixture f(o);
        // handle() and not call(), because close, hang and cut are visible only in the action's
        // kind.
        const HttpAction a = f.sim->handle(apiRequest("GET", "/1.0/orders/menu"));
        QCOMPARE(int(a.kind), kind);
        if (status > 0) {
            QCOMPARE(a.response.status, status);
            QJsonParseError pe;
            QJsonDocument::fromJson(a.response.body, &pe);
            QCOMPARE(pe.error == QJsonParseError::NoError, validJson);
        }
        if (!header.isEmpty())
            QVERIFY(!a.response.header(header).isEmpty());
        QCOMPARE(a.delayMs, delayMs);
        if (announcedBytes > 0)
            QCOMPARE(a.announcedBytes, announcedBytes);
        // Used up: the next request is answered normally.
        const HttpAction next = f.sim->handle(apiRequest("GET", "/1.0/orders/menu"));
        QCOMPARE(int(next.kind), int(HttpAction::Kind::Respond));
        QCOMPARE(next.response.status, 200);
    }

    // Tests the injector without a simulator. The first rule is bound to a path and good for two
    // requests, the second to a method and good for ever, which -1 stands for.
    void faultMatchingAndCounting()
    {
        FaultInjector faults;
        FaultRule accept;
        accept.kind = FaultRule::Kind::Status;
        accept.remaining = 2;
        accept.pathPrefix = "/1.0/orders/accept";
        faults.add(accept);
        FaultRule always;
        always.kind = FaultRule::Kind::Close;
        always.remaining = -1;
        always.method = "POST";
        faults.add(always);

        // Neither rule fits: the path is wrong for the first, the method for the second.
        QVERIFY(!faults.take("GET", "/1.0/orders/menu"));
        // The first rule sets no method, so a PUT matches, and its path is a prefix, so the order
        // number behind it does not matter.
        QCOMPARE(int(faults.take("PUT", "/1.0/orders/accept/1")->kind), int(FaultRule::Kind::Status));
        QCOMPARE(int(faults.take("PUT", "/1.0/orders/accept/2")->kind), int(FaultRule::Kind::Status));
        // The second rule still stands but wants POST, so this request gets through.
        QVERIFY(!faults.take("PUT", "/1.0/orders/accept/3")); // used up
        for (int i = 0; i < 5; ++i)
            QCOMPARE(int(faults.take("POST", "/1.0/vendors/wait-time")->kind), int(FaultRule::Kind::Close));
        // A rule that is used up is removed; the one without a limit is left.
        QCOMPARE(faults.rules().size(), 1);
    }

    void faultTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        // The method is given in lower case and must be accepted that way.
        QTest::newRow("status with all options") << "status=500,count=3,path=/1.0/orders,method=put" << true;
        // The text form has a word for no limit, where the JSON body further down uses a count of
        // -1.
        QTest::newRow("for ever") << "hang,count=all" << true;
        QTest::newRow("apply") << "close,apply" << true;
        QTest::newRow("unknown kind") << "explode" << false;
        QTest::newRow("unknown option") << "close,colour=red" << false;
        QTest::newRow("delay without ms") << "delay" << false;
        QTest::newRow("status out of range") << "status=42" << false;
        // A rule good for no request at all is refused instead of being kept without effect.
        QTest::newRow("count zero") << "empty,count=0" << false;
    }
    void faultTexts()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QString error;
        const auto rule = FaultRule::fromText(text, &error);
        QCOMPARE(bool(rule), valid);
        // The error must be set exactly when the text is refused, so a caller can rely on either
        // sign.
        QCOMPARE(error.isEmpty(), valid);
    }

    // Each fault hits the accept request of a pending order. Without "apply" the order must stay
    // PENDING, as if the request never arrived; with it the order is ACCEPTED although the client
    // gets no proper answer.
    void faultedActionIsNotCarriedOutUnlessAsked_data()
    {
        QTest::addColumn<QJsonObject>("fault");
        QTest::addColumn<QString>("statusAfter");
        QTest::newRow("status") << QJsonObject { { "kind", "status" }, { "status", 500 } } << "PENDING";
        QTest::newRow("close") << QJsonObject { { "kind", "close" } } << "PENDING";
        QTest::newRow("hang") << QJsonObject { { "kind", "hang" } } << "PENDING";
        QTest::newRow("close after applying")
            << QJsonObject { { "kind", "close" }, { "apply", true } } << "ACCEPTED";
        QTest::newRow("empty after applying")
            << QJsonObject { { "kind", "empty" }, { "apply", true } } << "ACCEPTED";
        QTest::newRow("hang after applying")
            << QJsonObject { { "kind", "hang" }, { "apply", true } } << "ACCEPTED";
        // The one row that is carried out without "apply": a delay holds back the answer, not the
        // work.
        QTest::newRow("delay applies at once")
            << QJsonObject { { "kind", "delay" }, { "ms", 1000 } } << "ACCEPTED";
    }
    void faultedActionIsNotCarriedOutUnlessAsked()
    {
        QFETCH(QJsonObject, fault);
        QFETCH(QString, statusAfter);
        SimFixture f;
        const qint64 id = f.addOrder();
        QJsonObject rule = fault;
        // Limits the fault to the accept request, whatever the row says.
        rule.insert("path", "/1.0/orders/accept");
        QCOMPARE(f.call(control("POST", "faults", rule)).status, 200);
        // The action returned is ignored, since for close and hang there is no answer in it. What
        // counts is the state of the store afterwards.
        f.sim->handle(apiRequest("PUT", "/1.0/orders/accept/" + QString::number(id), "{\"eta\":2}"));
        QCOMPARE(f.sim->store().find(id)->status, statusAfter);
    }

    // Changes orders, outlet and clock through the control endpoint and looks at the effect mostly
    // through the vendor's own API, so both have to work on the same state.
    void controlOrdersOutletAndClock()
    {
        SimFixture f;
        HttpResponse r = f.call(
            control("POST", "orders", { { "count", 2 }, { "topup", true }, { "customer_name", "Tess T." } }));
        QCOMPARE(r.status, 200);
        const QJsonArray made = jsonOf(r).value("orders").toArray();
        QCOMPARE(made.size(), 2);
        const QJsonArray listed
            = jsonOf(f.call(apiRequest("GET", "/1.0/orders/menu"))).value("order").toArray();
        // The menu request lists its orders under "order", the control endpoint under "orders".
        QCOMPARE(listed.size(), 2);
        QCOMPARE(listed[0].toObject().value("status").toString(), "TOPUP-PENDING");
        QCOMPARE(listed[0].toObject().value("customer_name").toString(), "Tess T.");

        // No vendor is named, and the outlet whose menu is asked for closes all the same.
        QCOMPARE(f.call(control("POST", "outlet", { { "open", false } })).status, 200);
        // The API gives is_open as a string, not as a JSON boolean, so toString() is needed; on a
        // boolean it would return an empty string.
        QCOMPARE(jsonOf(f.call(apiRequest("GET", "/1.0/orders/menu"))).value("is_open").toString(), "false");
        QCOMPARE(f.call(control("POST", "outlet", { { "open", true }, { "vendor_id", "57" } })).status, 200);
        QCOMPARE(jsonOf(f.call(apiRequest("GET", "/1.0/orders/menu"))).value("is_open").toString(), "true");
        // A vendor nobody has is an error and must not be passed over in silence.
        QCOMPARE(f.call(control("POST", "outlet", { { "open", true }, { "vendor_id", "99" } })).status, 400);

        // Moves the simulator's clock on by ten minutes without waiting. The orders made above
        // were never accepted, so they have timed out by the time the state is read.
        QCOMPARE(f.call(control("POST", "clock", { { "advance", 600 } })).status, 200);
        const QJsonObject state = jsonOf(f.call(control("GET", "state")));
        QCOMPARE(state.value("orders").toArray().first().toObject().value("status").toString(),
            "REJECTED-TIMEOUT");
        QCOMPARE(state.value("clock_offset_seconds").toInt(), 600);
    }

    void controlIsLoopbackOnlyAndImmuneToFaults()
    {
        SimFixture f;
        // No path and no method, and a count of -1: this rule fits every API request until it is
        // deleted.
        QCOMPARE(
            f.call(control("POST", "faults", { { "kind", "status" }, { "status", 503 }, { "count", -1 } }))
                .status,
            200);
        QCOMPARE(f.call(apiRequest("GET", "/1.0/orders/menu")).status, 503);
        // The rule would fit this request too. If control requests could be faulted, there would
        // be no way left to remove such a rule.
        QCOMPARE(f.call(control("GET", "state")).status, 200);
        QCOMPARE(f.call(control("DELETE", "faults")).status, 200);
        QCOMPARE(f.call(apiRequest("GET", "/1.0/orders/menu")).status, 200);

        // The peer is set to an address from the range reserved for documentation, so the request
        // no longer comes from loopback.
        HttpRequest remote = control("POST", "outlet", { { "open", false } });
        remote.peer = QHostAddress("192.0.2.10");
        QCOMPARE(f.call(remote).status, 403);
        // The answer alone proves little: the outlet must also still be open, so the request was
        // refused before it had any effect.
        QCOMPARE(f.sim->store().vendor("57").isOpen, true);
        QCOMPARE(f.call(control("POST", "faults", { { "kind", "teleport" } })).status, 400);
        // An unknown fault kind is a bad request, an unknown name below the control prefix a 404.
        QCOMPARE(f.call(control("POST", "nothing-here")).status, 404);
    }

    // Sends one accepted and one rejected request, then searches the raw log for credentials
    // before reading its lines as JSON. The raw search also covers places no field check would
    // look at.
    void requestLogKeepsEverythingButTheCredentials()
    {
        SimFixture f;
        const qint64 id = f.addOrder();
        HttpRequest accept = apiRequest("PUT", "/1.0/orders/accept/" + QString::number(id), "{\"eta\":7}");
        accept.headers.append(qMakePair(QByteArray("X-CVL-VERSION"), QByteArray("1.0.0")));
        f.call(accept);
        // The wrong password is sent on purpose: a rejected request is logged as well, and what
        // was tried must not show up either.
        f.call(apiRequest("GET", "/1.0/orders/menu/" + QString::number(id) + "?utcts=2024-05-01T10:00:00Z",
            {}, basicAuth(demo().email, "wrong-secret")));

        QFile log(f.sim->requestLogFile());
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QByteArray text = log.readAll();
        QVERIFY(!text.contains(demo().password.toUtf8()));
        QVERIFY(!text.contains("wrong-secret"));
        // Basic credentials are only base64, so the encoded form must be absent too. mid(6) drops
        // the "Basic " in front, which the log could hold without harm.
        QVERIFY(!text.contains(basicAuth(demo().email, demo().password).mid(6)));
        // The log holds one JSON object a line. Trimming takes off the last line end, which would
        // otherwise give an empty third piece.
        const QList<QByteArray> lines = text.trimmed().split('\n');
        QCOMPARE(lines.size(), 2);
        const QJsonObject first = QJsonDocument::fromJson(lines[0]).object();
        QCOMPARE(first.value("method").toString(), "PUT");
        QCOMPARE(first.value("path").toString(), "/1.0/orders/accept/" + QString::number(id));
        QCOMPARE(first.value("body").toString(), "{\"eta\":7}");
        QCOMPARE(first.value("status").toInt(), 200);
        const QJsonObject headers = first.value("headers").toObject();
        // The header stays in the log with its value replaced, so a reader can still see that
        // credentials were sent.
        QCOMPARE(headers.value("Authorization").toString(), "[redacted]");
        QCOMPARE(headers.value("X-CVL-CLIENT").toString(), "VENDOR");
        QCOMPARE(headers.value("X-CVL-VERSION").toString(), "1.0.0");
        const QJsonObject second = QJsonDocument::fromJson(lines[1]).object();
        // Path and query are logged apart, and the query comes without its question mark.
        QCOMPARE(second.value("query").toString(), "utcts=2024-05-01T10:00:00Z");
        QCOMPARE(second.value("status").toInt(), 401);
    }

    void commandLine_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("valid");
        QTest::newRow("nothing") << QStringList {} << true;
        // The account is email, password, vendor number and name, parted by colons. The name is
        // whatever is left, so "Bar: The Place" keeps its own colon. --fault is given twice to
        // show that it adds up.
        QTest::newRow("everything") << QStringList { "--port", "8443", "--state-dir", "/tmp/x", "--seed",
            "42", "--order-interval", "0.5", "--initial-orders", "0", "--topup-share", "0.5",
            "--expire-after", "30", "--closed", "--account", "a@b.example:pw:12:Bar: The Place", "--fault",
            "status=503,count=2", "--fault", "hang", "--control-port", "0", "--plain-http", "--untrusted" }
                                    << true;
        // A port has 16 bits, so 65535 is the highest; cutting 70000 down to 4464 would be worse
        // than refusing it.
        QTest::newRow("port too big") << QStringList { "--port", "70000" } << false;
        QTest::newRow("share above one") << QStringList { "--topup-share", "1.5" } << false;
        QTest::newRow("account without vendor") << QStringList { "--account", "a@b.example:pw" } << false;
        QTest::newRow("bad fault") << QStringList { "--fault", "boom" } << false;
        // The seed is the largest 64-bit number, 2^64 - 1. It fits no signed type, and a double
        // could not hold it exactly.
        QTest::newRow("chaos with a seed") << QStringList { "--chaos", "reset=0.1,500=0.05,path=/1.0/orders",
            "--chaos", "hang=0.01", "--chaos-seed", "18446744073709551615" }
                                           << true;
        QTest::newRow("chaos kind unknown") << QStringList { "--chaos", "meteor=0.1" } << false;
        QTest::newRow("chaos seed not a number") << QStringList { "--chaos-seed", "soon" } << false;
        QTest::newRow("unknown option") << QStringList { "--colour" } << false;
        QTest::newRow("missing accounts file")
            << QStringList { "--accounts", "/nonexistent/accounts.json" } << false;
    }
    void commandLine()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, valid);
        SimulatorOptions o;
        QString error;
        // "sim" takes the place of the program name, which comes first in a real argument list and
        // is not an option.
        QCOMPARE(SimulatorOptions::parse(QStringList { "sim" } + args, &o, &error), valid);
        QCOMPARE(error.isEmpty(), valid);
        // Of the valid rows only "everything" gives an account, so its values can be compared
        // here. Another valid row with --account would be held to the same values.
        if (valid && args.contains("--account")) {
            QCOMPARE(o.port, quint16(8443));
            QCOMPARE(o.seed, quint64(42));
            QCOMPARE(o.orderIntervalSecs, 0.5);
            QCOMPARE(o.accounts.size(), 1);
            QCOMPARE(o.accounts[0].businessName, "Bar: The Place");
            QCOMPARE(o.accounts[0].vendorId, "12");
            QCOMPARE(o.faults.size(), 2);
            QCOMPARE(o.faults[0].remaining, 2);
            QCOMPARE(o.controlPort, 0);
            QVERIFY(o.startClosed && o.plainHttp && o.untrusted);
        }
        // Likewise just for the row "chaos with a seed".
        if (valid && args.contains("--chaos")) {
            QCOMPARE(o.chaos.size(), 2);
            QCOMPARE(o.chaos[0].pathPrefix, "/1.0/orders");
            QCOMPARE(o.chaos[0].rates.value("500"), 0.05);
            // The seed is optional, so giving none can be told apart from giving zero.
            QCOMPARE(o.chaosSeed, std::optional<quint64>(18446744073709551615ULL));
        }
    }

    void chaosRuleTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        // Nine kinds at 0.1 make 0.9, which is below one. apply, delay-ms and path are settings of
        // the rule and do not count towards the sum.
        QTest::newRow("every kind") << "reset=0.1,cut=0.1,hang=0.1,delay=0.1,500=0.1,429=0.1,401=0.1,"
                                       "empty=0.1,badjson=0.1,apply=0.3,delay-ms=12000,path=/1.0"
                                    << true;
        // At most one fault can hit a request, so the rates share a total of one; 0.6 + 0.6 is
        // 1.2.
        QTest::newRow("rates above one in all") << "reset=0.6,cut=0.6" << false;
        QTest::newRow("negative rate") << "reset=-0.1" << false;
        QTest::newRow("no rates") << "path=/1.0/orders" << false;
        QTest::newRow("rate without a number") << "reset" << false;
        // Only certain status codes are chaos kinds: 500, 429 and 401 are in the row with every
        // kind, 503 is not.
        QTest::newRow("a status that is not a kind") << "503=0.1" << false;
        QTest::newRow("apply above one") << "reset=0.1,apply=2" << false;
    }
    void chaosRuleTexts()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QString error;
        const auto rule = ChaosRule::fromText(text, &error);
        QCOMPARE(bool(rule), valid);
        QCOMPARE(error.isEmpty(), valid);
        // Only the first row is valid, so its nine rates and its delay can be written here as
        // fixed numbers. A further valid row would have to meet them too.
        if (rule) {
            QCOMPARE(rule->rates.size(), 9);
            QCOMPARE(rule->delayMs, 12000);
            // The JSON form, as the control endpoint takes it, gives the same rule back.
            const auto again = ChaosRule::fromJson(rule->toJson(), &error);
            QVERIFY(again);
            QCOMPARE(again->toJson(), rule->toJson());
        }
    }

    // A seed replays the same faults for the same requests, whatever else comes in between;
    // another seed gives others; the rates hold over many requests.
    void chaosIsReplayableFromItsSeed()
    {
        QString error;
        const auto rule = ChaosRule::fromText("reset=0.2,500=0.1,path=/1.0/orders/accept", &error);
        QVERIFY2(rule, qPrintable(error));
        int faultedPolls = 0;
        // Each call builds a fresh injector, so two runs share nothing but seed and rule. The
        // result has one entry a request, empty where there was no fault, so the lists compare
        // request by request.
        const auto faultsOf = [&](quint64 seed, bool withPolls) {
            FaultInjector f;
            f.setChaos(seed, { *rule });
            QStringList seen;
            // 2000 requests over 50 order paths, so each path comes up 40 times and has to get its
            // own varying faults.
            for (int n = 0; n < 2000; ++n) {
                // Puts a poll in before every third request. The rule does not cover polls, so
                // they must neither be faulted nor shift the faults of the requests that follow.
                if (withPolls && n % 3 == 0)
                    faultedPolls += bool(f.take("GET", "/1.0/orders/menu")); // not below the rule's path
                const auto fault = f.take("PUT", "/1.0/orders/accept/" + QString::number(n % 50));
                // A plus sign marks a fault after which the request is still carried out.
                seen << (fault ? fault->chaosKind + (fault->apply ? "+" : "") : QString());
            }
            return seen;
        };
        const QStringList first = faultsOf(77, false);
        QCOMPARE(faultsOf(77, true), first);
        QCOMPARE(faultedPolls, 0);
        QVERIFY(faultsOf(78, false) != first);
        // A rate of 0.2 over 2000 requests makes about 400, give or take 60. With the seed fixed
        // the count is the same on every run, so the limits cannot fail by chance.
        QVERIFY2(first.count("reset") + first.count("reset+") > 340
                && first.count("reset") + first.count("reset+") < 460,
            qPrintable(QString::number(first.count("reset"))));
        // A rate of 0.1 makes about 200, give or take 50.
        QVERIFY(first.count("500") > 150 && first.count("500") < 250);
        QCOMPARE(first.count("500+"), 0); // an error answer never comes with the work done
        // The rule sets no apply share, so this also tests its default: about 200 of the 400
        // resets each way.
        QVERIFY(first.count("reset+") > 100 && first.count("reset") > 100); // half carried out
    }

    // Through the control endpoint: on with a seed, counted by kind, scripted rules first,
    // and off again.
    void chaosThroughControl()
    {
        SimFixture f;
        const qint64 id = f.addOrder();
        // The seed goes as a string, since JSON numbers are read as doubles and lose precision
        // beyond 2^53. A rate of 1.0 hits every menu request, so the test does not depend on the
        // draw.
        const QJsonObject on { { "seed", "5" },
            { "rules",
                QJsonArray { QJsonObject {
                    { "path", "/1.0/orders/menu" }, { "rates", QJsonObject { { "429", 1.0 } } } } } } };
        HttpResponse r = f.call(control("POST", "chaos", on));
        QCOMPARE(r.status, 200);
        QCOMPARE(jsonOf(r).value("seed").toString(), "5");
        QCOMPARE(f.call(apiRequest("GET", "/1.0/orders/menu")).status, 429);
        // Outside the rule's path nothing is faulted, even at a rate of one.
        QCOMPARE(f.call(apiRequest("PUT", "/1.0/orders/accept/" + QString::number(id), "{}")).status, 200);
        // A scripted fault good for one request. The next menu request gets its 503, the one after
        // that is back to the random 429.
        QCOMPARE(f.call(control("POST", "faults", { { "kind", "status" }, { "status", 503 } })).status, 200);
        QCOMPARE(f.call(apiRequest("GET", "/1.0/orders/menu")).status, 503);
        QCOMPARE(f.call(apiRequest("GET", "/1.0/orders/menu")).status, 429);
        const QJsonObject chaos = jsonOf(f.call(control("GET", "chaos")));
        // Two of the three menu requests so far got a 429 from chaos; the scripted 503 is not
        // counted.
        QCOMPARE(chaos.value("injected").toObject().value("429").toInt(), 2);
        QCOMPARE(
            jsonOf(f.call(control("GET", "state"))).value("chaos").toObject().value("on").toBool(), true);
        // The request log says which faults were random.
        QCOMPARE(f.sim->requestLogFile().isEmpty(), false);
        int logged = 0;
        QFile log(f.sim->requestLogFile());
        QVERIFY(log.open(QIODevice::ReadOnly));
        // The piece after the last line end is empty and parses to a null document. Looking up
        // values in that gives nothing, which is unlike "429" and adds zero.
        for (const QByteArray &line : log.readAll().split('\n'))
            logged
                += QJsonDocument::fromJson(line).object().value("fault").toObject().value("chaos") == "429";
        // Agrees with the count from the control endpoint: the scripted fault must not be logged
        // as a random one.
        QCOMPARE(logged, 2);

        QCOMPARE(f.call(control("DELETE", "chaos")).status, 200);
        QCOMPARE(f.call(apiRequest("GET", "/1.0/orders/menu")).status, 200);
        QCOMPARE(
            f.call(control("POST", "chaos",
                       { { "rules",
                           QJsonArray { QJsonObject { { "rates", QJsonObject { { "boom", 0.1 } } } } } } }))
                .status,
            400);
        QCOMPARE(
            f.call(control("POST", "chaos", { { "seed", "soon" }, { "rules", QJsonArray {} } })).status, 400);
    }

    void accountsFile()
    {
        QTemporaryDir dir;
        QFile file(dir.filePath("accounts.json"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The vendor number is a JSON number in one account and a string in the other; both forms
        // must load.
        file.write(
            R"({"accounts": [{"email": "a@b.example", "password": "p1", "vendor_id": 12, "business_name": "Bar"},
                                    {"email": "c@d.example", "password": "p2", "vendor_id": "13", "business_name": "Deli"}]})");
        // Closing writes out what is still buffered, so the store reads the whole file by its name
        // below.
        file.close();
        AccountStore store;
        QString error;
        QVERIFY2(store.addFromFile(file.fileName(), &error), qPrintable(error));
        // Both numbers come back as strings, whichever way the file had them.
        QCOMPARE(store.vendorIds(), (QStringList { "12", "13" }));
        QCOMPARE(store.authenticate(basicAuth("c@d.example", "p2"))->businessName, "Deli");
        // This password is in the store but belongs to the other account, so the pair has to match
        // and not just each half.
        QVERIFY(!store.authenticate(basicAuth("c@d.example", "p1")));
    }

    void generatorIsRepeatable()
    {
        // Taken once and passed to every call, so a tick of the clock between two calls cannot
        // make equal orders differ.
        const QDateTime at = QDateTime::currentDateTimeUtc();
        // Two generators with the same seed and one with another.
        const OrderGenerator a(5), b(5), c(6);
        int differ = 0;
        for (qint64 id = 1; id <= 20; ++id) {
            QCOMPARE(a.make(id, "57", at).toState(), b.make(id, "57", at).toState());
            differ += a.make(id, "57", at).toState() != c.make(id, "57", at).toState();
        }
        // Different seeds may now and then produce the same order, so more than half of the 20
        // differing is enough.
        QVERIFY(differ > 10);
        // The second argument is the share of top-up orders. At 1.0 and 0.0 chance plays no part,
        // so every single order can be checked.
        const OrderGenerator allTopups(5, 1.0), noTopups(5, 0.0);
        for (qint64 id = 1; id <= 20; ++id) {
            QCOMPARE(allTopups.make(id, "57", at).status, OrderStatus::TOPUP_PENDING);
            QCOMPARE(noTopups.make(id, "57", at).status, OrderStatus::PENDING);
        }
    }
};

// Nothing here draws, so a core application without a GUI is enough, and the tests run without a
// display.
QTEST_GUILESS_MAIN(TestFaults)
#include "tst_faults.moc"
