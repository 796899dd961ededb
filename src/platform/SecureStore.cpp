/*
 * Reads, writes and removes secrets as QtKeychain jobs, each raced against a timer so that its
 * callback runs once, whichever ends first. Callers reach the store installed by `setInstance`, or
 * else a shared keychain store. The holding variant queues requests as closures until `open`
 * replays them in order, and forwards directly from then on.
 */
#include "SecureStore.h"

#include <QPointer>
#include <QTimer>
#include <qt6keychain/keychain.h>

#include <memory>

namespace {

SecureStore *g_installed = nullptr;

SecureStore::Result resultOf(QKeychain::Error error)
{
    switch (error) {
    case QKeychain::NoError:
        return SecureStore::Result::Ok;
    case QKeychain::EntryNotFound:
        return SecureStore::Result::NotFound;
    case QKeychain::NoBackendAvailable:
    case QKeychain::OtherError: // what QtKeychain reports when no Secret Service answers
    case QKeychain::AccessDenied:
    case QKeychain::AccessDeniedByUser:
        return SecureStore::Result::Unavailable;
    default:
        return SecureStore::Result::Failed;
    }
}

// Runs a keychain job with a time limit; `finish` is called exactly once.
void runJob(QKeychain::Job *job, std::function<void(SecureStore::Result, QKeychain::Job *)> finish)
{
    // The job deletes itself after finishing, so the pointer handed to `finish` is good only
    // during that call.
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    // Both lambdas copy this pointer and so share one flag.
    auto done = std::make_shared<bool>(false);
    // Parented to the job, so the timer goes when the job does.
    auto *limit = new QTimer(job);
    limit->setSingleShot(true);
    QObject::connect(limit, &QTimer::timeout, [done, finish] {
        if (*done)
            return;
        *done = true;
        // No job is passed after a timeout, so a `finish` that wants its data must check for null.
        // The job is not cancelled here; a later answer finds the flag set and is dropped.
        finish(SecureStore::Result::Unavailable, nullptr);
    });
    QObject::connect(job, &QKeychain::Job::finished, [done, finish](QKeychain::Job *j) {
        if (*done)
            return;
        *done = true;
        finish(resultOf(j->error()), j);
    });
    limit->start(KeychainSecureStore::JOB_TIME_LIMIT_MS);
    job->start();
}

SecureStore *platformKeychain()
{
    static KeychainSecureStore keychain;
    return &keychain;
}

} // namespace

SecureStore *SecureStore::instance()
{
    return g_installed ? g_installed : platformKeychain();
}

void SecureStore::setInstance(SecureStore *store)
{
    g_installed = store;
}

void KeychainSecureStore::read(const QString &key, ReadCallback done)
{
    auto *job = new QKeychain::ReadPasswordJob(SERVICE_NAME);
    job->setKey(key);
    runJob(job, [done](Result result, QKeychain::Job *j) {
        QString value;
        if (result == Result::Ok && j)
            value = static_cast<QKeychain::ReadPasswordJob *>(j)->textData();
        done(result, value);
    });
}

void KeychainSecureStore::write(const QString &key, const QString &value, WriteCallback done)
{
    auto *job = new QKeychain::WritePasswordJob(SERVICE_NAME);
    job->setKey(key);
    job->setTextData(value);
    runJob(job, [done](Result result, QKeychain::Job *) { done(result); });
}

void KeychainSecureStore::remove(const QString &key, WriteCallback done)
{
    auto *job = new QKeychain::DeletePasswordJob(SERVICE_NAME);
    job->setKey(key);
    // Nothing to remove counts as success, since the secret is absent either way.
    runJob(job,
        [done](Result result, QKeychain::Job *) { done(result == Result::NotFound ? Result::Ok : result); });
}

SecureStore *HeldSecureStore::behind()
{
    // Not `instance()`: if this store is the installed one, that would return this very object and
    // a request would call itself without end.
    if (!_behind)
        _behind = platformKeychain();
    return _behind;
}

void HeldSecureStore::read(const QString &key, ReadCallback done)
{
    if (_open)
        return behind()->read(key, std::move(done));
    // The closure captures `this`, so the store must outlive the wait. It is `mutable` so that
    // `done` can be moved out, as each closure is run once.
    _waiting.push_back(
        [this, key, done = std::move(done)]() mutable { behind()->read(key, std::move(done)); });
}

void HeldSecureStore::write(const QString &key, const QString &value, WriteCallback done)
{
    if (_open)
        return behind()->write(key, value, std::move(done));
    _waiting.push_back([this, key, value, done = std::move(done)]() mutable {
        behind()->write(key, value, std::move(done));
    });
}

void HeldSecureStore::remove(const QString &key, WriteCallback done)
{
    if (_open)
        return behind()->remove(key, std::move(done));
    _waiting.push_back(
        [this, key, done = std::move(done)]() mutable { behind()->remove(key, std::move(done)); });
}

void HeldSecureStore::open()
{
    // Set before the replay, or a request made inside a callback would join the queue again and
    // stay there.
    _open = true;
    // A request made from a callback of these goes straight through, after them.
    std::vector<std::function<void()>> waiting = std::move(_waiting);
    _waiting.clear();
    for (std::function<void()> &send : waiting)
        send();
}
