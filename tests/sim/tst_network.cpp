// The simulator over real loopback sockets, as the client meets it: TLS trusted through the
// simulator's own CA (never by ignoring errors), HTTP framing, and the faults that only show
// on a connection (drop, hang, delay, untrusted certificate, outage).

#include "SimTestSupport.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSslCertificate>

// Requests are asynchronous: a test starts one, then waits with a QTRY macro, which keeps the
// event loop running until the reply has finished. In each test the QNetworkAccessManager is
// declared before the replies, so they are destroyed first. In the other order the manager would
// delete its child replies and the unique_ptrs would delete them again.
class TestNetwork : public QObject
{
    Q_OBJECT

private:
    static constexpr int WAIT_MS = 15000; // generous: only loopback round trips are awaited

    // Works on a copy of the default TLS configuration, so the simulator's CA is trusted for this
    // request alone and the process-wide default stays as it was.
    static QNetworkRequest request(const QString &url, const QString &caFile, bool withAuth = true)
    {
        QNetworkRequest r { QUrl(url) };
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.addCaCertificates(QSslCertificate::fromPath(caFile));
        r.setSslConfiguration(ssl);
        // A redirect is not followed, so a 3xx answer would reach the test as it was sent.
        r.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        if (withAuth)
            r.setRawHeader("Authorization", basicAuth(demo().email, demo().password));
        return r;
    }

    // The caller owns the reply and has to delete it; the tests wrap it in a unique_ptr.
    static QNetworkReply *get(
        QNetworkAccessManager &nam, Simulator &sim, const QString &path, bool withAuth = true)
    {
        return nam.get(request(sim.baseUrl() + path, sim.caFile(), withAuth));
    }

    // Gives 0 when no HTTP status line arrived, because the attribute is then an invalid QVariant.
    // The tests below use 0 as proof that the connection failed before any answer.
    static int httpStatus(QNetworkReply *reply)
    {
        return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    }

private slots:
    void httpsWithCaAndBasic()
    {
        SimFixture f;
        f.addOrder();
        QNetworkAccessManager nam;
        // Several requests in a row over kept-alive connections: framing must hold.
        for (int i = 0; i < 3; ++i) {
            std::unique_ptr<QNetworkReply> ok(
                get(nam, *f.sim, "/1.0/orders/menu?utcts=2024-01-01T00:00:00Z"));
            QTRY_VERIFY_WITH_TIMEOUT(ok->isFinished(), WAIT_MS);
            QCOMPARE(ok->error(), QNetworkReply::NoError);
            QCOMPARE(httpStatus(ok.get()), 200);
            QCOMPARE(QJsonDocument::fromJson(ok->readAll()).object().value("order").toArray().size(), 1);
        }
        // Nothing is connected to the manager's authenticationRequired signal, so the 401 is final
        // and reaches the reply instead of starting a second attempt.
        std::unique_ptr<QNetworkReply> refused(get(nam, *f.sim, "/1.0/orders/menu", false));
        QTRY_VERIFY_WITH_TIMEOUT(refused->isFinished(), WAIT_MS);
        QCOMPARE(httpStatus(refused.get()), 401);
        QVERIFY(refused->rawHeader("WWW-Authenticate").startsWith("Basic"));

        // "localhost" is in the certificate too.
        QNetworkRequest byName
            = request("https://localhost:" + QString::number(f.sim->port()) + "/vendor-dashboard/57",
                f.sim->caFile(), false);
        // Sent without credentials: unlike the orders API, the dashboard page is expected to
        // answer anyway.
        std::unique_ptr<QNetworkReply> page(nam.get(byName));
        QTRY_VERIFY_WITH_TIMEOUT(page->isFinished(), WAIT_MS);
        QCOMPARE(page->error(), QNetworkReply::NoError);
        QVERIFY(QString::fromUtf8(page->readAll()).contains(demo().businessName));
    }

    void untrustedCertificateIsRefusedByTheClient()
    {
        SimFixture f;
        f.sim->setUntrusted(true);
        QNetworkAccessManager nam;
        std::unique_ptr<QNetworkReply> reply(get(nam, *f.sim, "/1.0/orders/menu"));
        // Attaching the spy after the request has started is early enough, because the reply
        // reports its errors through the event loop, which does not run before the wait below.
        QSignalSpy sslErrors(reply.get(), &QNetworkReply::sslErrors);
        QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), WAIT_MS);
        // No slot calls ignoreSslErrors(), so the reported error ends the handshake and no HTTP
        // status follows.
        QCOMPARE(reply->error(), QNetworkReply::SslHandshakeFailedError);
        QCOMPARE(sslErrors.count(), 1);
        QCOMPARE(httpStatus(reply.get()), 0);

        // The same manager is used again, to show that the refusal does not outlast the bad
        // certificate.
        f.sim->setUntrusted(false);
        std::unique_ptr<QNetworkReply> again(get(nam, *f.sim, "/1.0/orders/menu"));
        QTRY_VERIFY_WITH_TIMEOUT(again->isFinished(), WAIT_MS);
        QCOMPARE(again->error(), QNetworkReply::NoError);
    }

    void closeFaultBreaksTheTransfer()
    {
        SimFixture f;
        QString error;
        // The rule has to cover every attempt. With a limited count, an automatic resend could get
        // past it and the request would succeed.
        f.sim->faults().add(*FaultRule::fromText("close,count=all", &error));
        QSignalSpy logged(f.sim.get(), &Simulator::requestLogged);
        QNetworkAccessManager nam;
        std::unique_ptr<QNetworkReply> reply(get(nam, *f.sim, "/1.0/vendors/wait-time"));
        QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), WAIT_MS);
        QCOMPARE(httpStatus(reply.get()), 0);
        QCOMPARE(reply->error(), QNetworkReply::RemoteHostClosedError);
        // QNAM quietly resends a request whose connection closed before any answer, so one
        // client request shows up as several attempts, each one dropped.
        QVERIFY(logged.count() >= 1);
        for (const auto &entry : logged)
            QCOMPARE(entry.first().toJsonObject().value("outcome").toString(), "closed");
        // A rule with count=all does not run out, so it must be removed before a normal answer can
        // be expected.
        f.sim->faults().clear();
        std::unique_ptr<QNetworkReply> next(get(nam, *f.sim, "/1.0/vendors/wait-time"));
        QTRY_VERIFY_WITH_TIMEOUT(next->isFinished(), WAIT_MS);
        QCOMPARE(httpStatus(next.get()), 200);
    }

    void cutFaultIsNotResent()
    {
        SimFixture f;
        QString error;
        // With count=1 a resend would no longer meet the fault: it would be logged as a second
        // request and answered normally. The single log entry together with the error shows that
        // no resend took place.
        f.sim->faults().add(*FaultRule::fromText("cut,count=1", &error));
        QSignalSpy logged(f.sim.get(), &Simulator::requestLogged);
        QNetworkAccessManager nam;
        std::unique_ptr<QNetworkReply> reply(get(nam, *f.sim, "/1.0/orders/menu"));
        QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), WAIT_MS);
        QCOMPARE(reply->error(), QNetworkReply::RemoteHostClosedError);
        QCOMPARE(logged.count(), 1); // one fault, one failed client request
    }

    void delayFaultStillAnswers()
    {
        SimFixture f;
        QString error;
        // The rule names /1.0/vendors while the request goes to a path below it. The late answer
        // must still be complete, with its status and JSON body.
        f.sim->faults().add(*FaultRule::fromText("delay=100,path=/1.0/vendors", &error));
        QNetworkAccessManager nam;
        std::unique_ptr<QNetworkReply> reply(get(nam, *f.sim, "/1.0/vendors/wait-time"));
        QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), WAIT_MS);
        QCOMPARE(httpStatus(reply.get()), 200);
        QCOMPARE(QJsonDocument::fromJson(reply->readAll()).object().value("waittime").toInt(), 10);
    }

    void hangThenOutageThenBack()
    {
        SimFixture f;
        // Kept to check that the simulator returns on the same port, as clients hold on to the old
        // address.
        const quint16 port = f.sim->port();
        QString error;
        f.sim->faults().add(*FaultRule::fromText("hang", &error));
        QSignalSpy logged(f.sim.get(), &Simulator::requestLogged);
        QNetworkAccessManager nam;
        std::unique_ptr<QNetworkReply> hung(get(nam, *f.sim, "/1.0/orders/menu"));
        // The log entry is the only sign to wait for, since a hung reply does not finish by
        // itself.
        QTRY_COMPARE_WITH_TIMEOUT(logged.count(), 1, WAIT_MS);
        QCOMPARE(logged.first().first().toJsonObject().value("outcome").toString(), "hung");
        QVERIFY(!hung->isFinished()); // received and decided, yet nothing written back

        f.sim->goDown(0); // drops the hung connection too
        QTRY_VERIFY_WITH_TIMEOUT(hung->isFinished(), WAIT_MS);
        QCOMPARE(httpStatus(hung.get()), 0);
        QVERIFY(!f.sim->isListening());
        // The port has no listener now, so the connection is refused at once and does not run into
        // a timeout.
        std::unique_ptr<QNetworkReply> refused(get(nam, *f.sim, "/1.0/orders/menu"));
        QTRY_VERIFY_WITH_TIMEOUT(refused->isFinished(), WAIT_MS);
        QCOMPARE(refused->error(), QNetworkReply::ConnectionRefusedError);

        QVERIFY(f.sim->comeUp());
        QCOMPARE(f.sim->port(), port);
        std::unique_ptr<QNetworkReply> back(get(nam, *f.sim, "/1.0/orders/menu"));
        QTRY_VERIFY_WITH_TIMEOUT(back->isFinished(), WAIT_MS);
        QCOMPARE(httpStatus(back.get()), 200);
    }

    void controlPortSurvivesAnOutage()
    {
        SimulatorOptions o = SimFixture::quiet();
        // Port 0 asks for a free port; the number really in use is then read back from the
        // simulator.
        o.controlPort = 0;
        SimFixture f(o);
        QVERIFY(f.sim->controlPort() != 0);
        QNetworkAccessManager nam;
        // Posts to the control port over plain HTTP without credentials. The port is looked up at
        // each call, and the caller owns the returned reply.
        const auto control = [&](const QString &what, const QByteArray &body) {
            QNetworkRequest r(
                QUrl(QStringLiteral("http://127.0.0.1:%1/_control/%2").arg(f.sim->controlPort()).arg(what)));
            r.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
            return std::unique_ptr<QNetworkReply>(nam.post(r, body));
        };
        auto down = control("down", "{\"seconds\": 0}");
        QTRY_VERIFY_WITH_TIMEOUT(down->isFinished(), WAIT_MS);
        QCOMPARE(httpStatus(down.get()), 200);
        // The listener may close slightly after the answer to "down" arrives, so this is awaited.
        // After "up" it is checked directly: the simulator must be listening by the time it
        // answers.
        QTRY_VERIFY_WITH_TIMEOUT(!f.sim->isListening(), WAIT_MS);
        auto up = control("up", "{}");
        QTRY_VERIFY_WITH_TIMEOUT(up->isFinished(), WAIT_MS);
        QCOMPARE(httpStatus(up.get()), 200);
        QVERIFY(f.sim->isListening());
        std::unique_ptr<QNetworkReply> api(get(nam, *f.sim, "/1.0/orders/menu"));
        QTRY_VERIFY_WITH_TIMEOUT(api->isFinished(), WAIT_MS);
        QCOMPARE(httpStatus(api.get()), 200);
    }

    void plainHttpWhenAsked()
    {
        SimulatorOptions o = SimFixture::quiet();
        // request() still attaches the CA to the request, which has no effect on an http URL.
        o.plainHttp = true;
        SimFixture f(o);
        QVERIFY(f.sim->baseUrl().startsWith("http://"));
        QNetworkAccessManager nam;
        std::unique_ptr<QNetworkReply> reply(get(nam, *f.sim, "/1.0/vendors/wait-time"));
        QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), WAIT_MS);
        QCOMPARE(httpStatus(reply.get()), 200);
    }

    void executablePrintsWhereToConnect()
    {
        QTemporaryDir dir;
        QProcess sim;
        // The temporary state directory keeps the run apart from others, and the one initial order
        // is what the menu must return at the end.
        sim.start(
            SIM_EXECUTABLE, { "--state-dir", dir.path(), "--order-interval", "0", "--initial-orders", "1" });
        QVERIFY(sim.waitForStarted());
        QString output;
        const QRegularExpression listening("listening on (https://127\\.0\\.0\\.1:\\d+)");
        // The comma expression reads new output on every poll and appends it before matching,
        // because the line may arrive in pieces and each read returns only what is new.
        QTRY_VERIFY_WITH_TIMEOUT(
            (output += QString::fromUtf8(sim.readAllStandardOutput()), listening.match(output).hasMatch()),
            WAIT_MS);
        const QString base = listening.match(output).captured(1);
        // trimmed() drops a carriage return that the pattern may capture at the end of the line.
        const QString caFile = QRegularExpression("ca-file: (.+)").match(output).captured(1).trimmed();
        QCOMPARE(caFile, dir.filePath("ca.pem"));
        QNetworkAccessManager nam;
        std::unique_ptr<QNetworkReply> reply(nam.get(request(base + "/1.0/orders/menu", caFile)));
        QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), WAIT_MS);
        QCOMPARE(httpStatus(reply.get()), 200);
        QCOMPARE(QJsonDocument::fromJson(reply->readAll()).object().value("order").toArray().size(), 1);
        // The process has to be gone before the temporary directory is removed at the end of the
        // scope.
        sim.kill();
        sim.waitForFinished();
    }
};

QTEST_GUILESS_MAIN(TestNetwork)
#include "tst_network.moc"
