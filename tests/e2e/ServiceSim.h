#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// The account the simulator serves to every test, as its demo prints it.
inline const QString DEMO_USER = QStringLiteral("demo@cafe.example");
inline const QString DEMO_PASSWORD = QStringLiteral("demo-pass");

// The stand-in ordering service as a separate process, the way the client meets the real one:
// over HTTPS on loopback, trusted through the CA it makes in its own state folder. Quiet by
// default (no timed, initial or past orders, no expiry), so each test makes the orders it
// talks about. Stopping kills the process, as a crash or a pulled cable would; starting again
// on the same port and folder brings back the same CA, orders and request log.
class ServiceSim
{
public:
    ServiceSim();
    ~ServiceSim();
    ServiceSim(const ServiceSim &) = delete;
    ServiceSim &operator=(const ServiceSim &) = delete;

    // Starts on `port` (0: a free one) and waits for the "listening on" line; false, with
    // the process's output in `failure()`, when it does not come up.
    bool start(quint16 port = 0);
    // Options added to every start from now on (e.g. "--control-port", "0", "--chaos", ...).
    // With a control port, control requests go there, so they also reach a service that is
    // down.
    void setExtraArguments(const QStringList &arguments) { _extraArguments = arguments; }
    void stop();

    quint16 port() const { return _port; }
    QString apiHost() const { return QStringLiteral("127.0.0.1:%1").arg(_port); }
    QString caFile() const { return _caFile; }
    QString stateDir() const { return _dir.path(); }
    QString failure() const { return QString::fromUtf8(_output); }

    // A control request; the answer's JSON object, empty when the request failed.
    QJsonObject control(const QByteArray &method, const QString &what, const QJsonObject &body = {});
    // Adds one pending order now and answers its so_id.
    QString addOrder(const QJsonObject &fields = {});
    // The simulator's own record of an order, from its state.
    QJsonObject order(const QString &soId);

    // The request log as the simulator wrote it, raw and one object per line.
    QByteArray requestLogText() const;
    QList<QJsonObject> requestLog() const;

private:
    void onOutput();

    QTemporaryDir _dir;
    QProcess _process;
    QByteArray _output;
    QByteArray _pending;
    QString _caFile;
    QString _requestLog;
    QStringList _extraArguments;
    quint16 _port = 0;
    quint16 _controlPort = 0;
    bool _listening = false;
    QNetworkAccessManager _manager;
};
