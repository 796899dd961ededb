/*
 * Runs the simulator as a child process and learns from its standard output where it listens.
 * start() clears the last run's output and ports, launches the process and waits until onOutput()
 * has seen the listening line. Control requests then go to the reported control port or, without
 * one, to the service itself. The order helpers build on control(), while the request log is read
 * from disk and needs no running process.
 */
#include "ServiceSim.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTest>

namespace {
// Generous: a loaded machine running the suites in parallel may be slow to start a process.
constexpr int START_LIMIT_MS = 30000;
constexpr int CONTROL_LIMIT_MS = 15000;
} // namespace

ServiceSim::ServiceSim()
{
    _process.setProgram(QStringLiteral(SIM_EXECUTABLE));
    // Its complaints belong in the test's output, next to the failure they explain.
    _process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QObject::connect(&_process, &QProcess::readyReadStandardOutput, &_process, [this] { onOutput(); });
}

ServiceSim::~ServiceSim()
{
    stop();
}

bool ServiceSim::start(quint16 port)
{
    stop();
    _listening = false;
    _output.clear();
    _pending.clear();
    _controlPort = 0;
    _process.setArguments(
        QStringList { "--port", QString::number(port), "--state-dir", _dir.path(), "--order-interval", "0",
            "--initial-orders", "0", "--history-orders", "0", "--expire-after", "-1" }
        + _extraArguments);
    _process.start();
    if (!_process.waitForStarted(START_LIMIT_MS))
        return false;
    // The wait runs the event loop, which is what delivers output to onOutput(). An early exit
    // ends it too, and the second look at _listening turns that case into false.
    return QTest::qWaitFor(
               [this] { return _listening || _process.state() == QProcess::NotRunning; }, START_LIMIT_MS)
        && _listening;
}

void ServiceSim::stop()
{
    if (_process.state() == QProcess::NotRunning)
        return;
    _process.kill();
    // kill() only sends the signal; waiting for the end lets a following start() reuse the process
    // object and the port.
    _process.waitForFinished(START_LIMIT_MS);
    _listening = false;
}

void ServiceSim::onOutput()
{
    const QByteArray chunk = _process.readAllStandardOutput();
    _output += chunk;
    _pending += chunk;
    static const QRegularExpression listening(
        QStringLiteral("^listening on https://127\\.0\\.0\\.1:(\\d+)$"));
    static const QRegularExpression controlLine(
        QStringLiteral("^control on http://127\\.0\\.0\\.1:(\\d+)/_control/$"));
    int end;
    // A chunk can end in mid-line, so only text up to a newline is taken: "ca-file: /a", a newline
    // and "list" give the path "/a" and leave "list" in _pending for the next chunk.
    while ((end = _pending.indexOf('\n')) >= 0) {
        const QString line = QString::fromUtf8(_pending.left(end)).trimmed();
        _pending.remove(0, end + 1);
        if (line.startsWith(QLatin1String("ca-file: ")))
            _caFile = line.mid(9);
        else if (line.startsWith(QLatin1String("request-log: ")))
            _requestLog = line.mid(13);
        else if (const auto c = controlLine.match(line); c.hasMatch())
            _controlPort = quint16(c.captured(1).toUInt());
        else if (const auto m = listening.match(line); m.hasMatch()) {
            _port = quint16(m.captured(1).toUInt());
            // From here start() may return; lines printed later are still taken in, but only when
            // the event loop runs again.
            _listening = true;
        }
    }
}

QJsonObject ServiceSim::control(const QByteArray &method, const QString &what, const QJsonObject &body)
{
    QNetworkRequest request(
        QUrl(_controlPort ? QStringLiteral("http://127.0.0.1:%1/_control/%2").arg(_controlPort).arg(what)
                          : QStringLiteral("https://%1/_control/%2").arg(apiHost(), what)));
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    // Matters for the HTTPS address used without a control port, whose certificate comes from the
    // simulator's own CA.
    ssl.addCaCertificates(QSslCertificate::fromPath(_caFile));
    request.setSslConfiguration(ssl);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    const QByteArray payload
        = body.isEmpty() ? QByteArray() : QJsonDocument(body).toJson(QJsonDocument::Compact);
    QNetworkReply *reply = _manager.sendCustomRequest(request, method, payload);
    // A timeout is handled like a failed request: a warning and an empty object.
    const bool finished = QTest::qWaitFor([reply] { return reply->isFinished(); }, CONTROL_LIMIT_MS);
    QJsonObject answer;
    if (finished && reply->error() == QNetworkReply::NoError)
        answer = QJsonDocument::fromJson(reply->readAll()).object();
    else
        qWarning().noquote() << "control" << method << what << "failed:" << reply->errorString();
    reply->deleteLater();
    return answer;
}

QString ServiceSim::addOrder(const QJsonObject &fields)
{
    QJsonObject body = fields;
    // Set after the caller's fields, so a "count" among them is overridden and the first order in
    // the answer is the one added.
    body.insert("count", 1);
    const QJsonArray orders = control("POST", "orders", body).value("orders").toArray();
    return orders.isEmpty() ? QString() : orders.first().toObject().value("so_id").toVariant().toString();
}

QJsonObject ServiceSim::order(const QString &soId)
{
    for (const auto &v : control("GET", "state").value("orders").toArray()) {
        const QJsonObject o = v.toObject();
        // Going through QVariant gives the same text for a numeric and a string id: 123 and "123"
        // both match "123".
        if (o.value("so_id").toVariant().toString() == soId)
            return o;
    }
    // Reached for an unknown id and also when the control request failed, so callers cannot tell
    // the two apart.
    return {};
}

QByteArray ServiceSim::requestLogText() const
{
    // Until the process has reported its log path, the file is looked for in the state folder.
    QFile f(_requestLog.isEmpty() ? _dir.filePath(QStringLiteral("requests.jsonl")) : _requestLog);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QList<QJsonObject> ServiceSim::requestLog() const
{
    QList<QJsonObject> lines;
    for (const QByteArray &line : requestLogText().split('\n')) {
        // The newline that ends the log leaves an empty last piece, which must not count as a
        // request.
        if (!line.trimmed().isEmpty())
            lines << QJsonDocument::fromJson(line).object();
    }
    return lines;
}
