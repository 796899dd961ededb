#pragma once
// Shared helpers of the simulator tests: a started simulator in a temporary folder, and
// requests built the way the client builds them.

#include "Simulator.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

inline QByteArray basicAuth(const QString &user, const QString &password)
{
    return "Basic " + (user + ':' + password).toUtf8().toBase64();
}

inline const Account &demo()
{
    static const Account a = AccountStore::demoAccount();
    return a;
}

inline HttpRequest apiRequest(const QByteArray &method, const QString &target, const QByteArray &body = {},
    const QByteArray &auth = basicAuth(demo().email, demo().password))
{
    HttpRequest r;
    r.method = method;
    r.target = target.toUtf8();
    const int q = target.indexOf('?');
    r.path = q < 0 ? target : target.left(q);
    r.query = q < 0 ? QString() : target.mid(q + 1);
    r.version = "HTTP/1.1";
    if (!auth.isEmpty())
        r.headers.append(qMakePair(QByteArray("Authorization"), auth));
    r.headers.append(qMakePair(QByteArray("X-CVL-CLIENT"), QByteArray("VENDOR")));
    r.body = body;
    r.peer = QHostAddress::LocalHost;
    return r;
}

inline QJsonObject jsonOf(const HttpResponse &r)
{
    return QJsonDocument::fromJson(r.body).object();
}

// A simulator with quiet defaults: no timed orders, no history, no initial orders, so each
// test makes exactly the orders it talks about.
struct SimFixture
{
    QTemporaryDir dir;
    std::unique_ptr<Simulator> sim;

    explicit SimFixture(SimulatorOptions o = quiet()) { restart(o); }

    static SimulatorOptions quiet()
    {
        SimulatorOptions o;
        o.orderIntervalSecs = 0;
        o.initialOrders = 0;
        o.historyOrders = 0;
        o.expireAfterSecs = 180;
        return o;
    }

    void restart(SimulatorOptions o)
    {
        sim.reset(); // frees the port and closes the log before the next one opens them
        o.stateDir = dir.path();
        sim = std::make_unique<Simulator>(o);
        QString error;
        if (!sim->start(&error))
            qFatal("simulator did not start: %s", qPrintable(error));
    }

    HttpResponse call(const HttpRequest &r)
    {
        const HttpAction a = sim->handle(r);
        return a.response;
    }
    qint64 addOrder(bool topup = false) { return sim->addOrders(demo().vendorId, 1, topup).first().soId; }
};
