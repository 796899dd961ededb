/*
 * Plays the network for the client: `start` records the request and hands out a transfer, and the
 * test or the responder then answers it by emitting its signals. The `closed` flag ends a
 * transfer, whether it was completed, failed or closed by its owner, and later answers are
 * dropped. The transport keeps only guarded pointers, which turn null when a transfer is deleted.
 */
#include "ScriptedHttpTransport.h"

#include "Timer.h"

#include <algorithm>

// If a slot closes the transfer on `responseStarted`, the body is not delivered.
void ScriptedHttpTransport::Transfer::respond(int status, const QByteArray &body, const HttpHeaders &headers)
{
    respondHeadersOnly(status, headers);
    completeBody(body);
}

// Leaves the transfer open, so a test can go on with the body or with a failure halfway.
void ScriptedHttpTransport::Transfer::respondHeadersOnly(int status, const HttpHeaders &headers)
{
    if (closed)
        return;
    emit responseStarted(status, request.url.toString(), headers);
}

void ScriptedHttpTransport::Transfer::completeBody(const QByteArray &body)
{
    if (closed)
        return;
    // Set before the signal, so slots already find the transfer closed and a second answer is
    // ignored.
    closed = true;
    emit completed(body);
}

void ScriptedHttpTransport::Transfer::failIo(int code, const QString &text)
{
    if (closed)
        return;
    closed = true;
    emit ioError(code, text);
}

void ScriptedHttpTransport::Transfer::failSecurity(int code, const QString &text)
{
    if (closed)
        return;
    closed = true;
    emit securityError(code, text);
}

QByteArray ScriptedHttpTransport::Transfer::header(const QByteArray &name) const
{
    for (const auto &[n, v] : request.headers) {
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return v;
    }
    return {};
}

HttpTransfer *ScriptedHttpTransport::start(const HttpRequestSpec &request, QString *error)
{
    // Recorded before the failure check: a refused start appears in `requests()` but not in
    // `transfers()`.
    _requests.append(request);
    if (!_startFailure.isEmpty()) {
        if (error)
            *error = _startFailure;
        return nullptr;
    }
    auto *transfer = new Transfer(request);
    _transfers.append(transfer);
    if (_responder) {
        // Answer once the caller has connected to the transfer, as a real network would:
        // at the scheduler's next turn (in virtual time, the next `advance`).
        Timer *soon = Scheduler::instance()->createTimer(0, 1, transfer);
        // A copy, so changing the responder later does not affect transfers already started.
        Responder responder = _responder;
        QObject::connect(soon, &Timer::timerComplete, transfer, [transfer, soon, responder] {
            soon->deleteLater();
            // The owner may have closed the transfer, or the test answered it, before this turn
            // came.
            if (!transfer->closed)
                responder(*transfer);
        });
        soon->start();
    }
    return transfer;
}

QList<ScriptedHttpTransport::Transfer *> ScriptedHttpTransport::open() const
{
    QList<Transfer *> result;
    for (const auto &t : _transfers) {
        if (t && !t->closed)
            result.append(t);
    }
    return result;
}

// Null when nothing was started, and also when the latest transfer has been deleted.
ScriptedHttpTransport::Transfer *ScriptedHttpTransport::last() const
{
    return _transfers.isEmpty() ? nullptr : _transfers.last().data();
}

int ScriptedHttpTransport::live() const
{
    return int(
        std::count_if(_transfers.begin(), _transfers.end(), [](const auto &t) { return !t.isNull(); }));
}

// Transfers not yet deleted stay, even closed ones, so `count()` equals `live()` afterwards.
void ScriptedHttpTransport::forgetPast()
{
    _requests.clear();
    _transfers.removeIf([](const auto &t) { return t.isNull(); });
}
