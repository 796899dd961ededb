/*
 * Answers every call through its callback before returning, from a map, or with `Unavailable`
 * while the store is switched off.
 */
#include "MemorySecureStore.h"

void MemorySecureStore::read(const QString &key, ReadCallback done)
{
    if (!_available)
        return done(Result::Unavailable, QString());
    auto it = _secrets.find(key);
    if (it == _secrets.end())
        return done(Result::NotFound, QString());
    done(Result::Ok, it->second);
}

void MemorySecureStore::write(const QString &key, const QString &value, WriteCallback done)
{
    // Counted before the availability check, so refused writes count too.
    ++_writes;
    if (!_available)
        return done(Result::Unavailable);
    _secrets[key] = value;
    done(Result::Ok);
}

void MemorySecureStore::remove(const QString &key, WriteCallback done)
{
    if (!_available)
        return done(Result::Unavailable);
    // Erasing an absent key does nothing and still answers `Ok`.
    _secrets.erase(key);
    done(Result::Ok);
}
