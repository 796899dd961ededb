/*
 * Holds secrets in a map and runs the callback inside the call, so callers must be ready for the
 * answer before the call returns.
 */
#pragma once

#include "SecureStore.h"

#include <map>

// Secrets in memory, answering at once; for unit tests.
class MemorySecureStore : public SecureStore
{
public:
    void read(const QString &key, ReadCallback done) override;
    void write(const QString &key, const QString &value, WriteCallback done) override;
    void remove(const QString &key, WriteCallback done) override;

    // Switching off keeps the secrets, readable again after switching on.
    void setAvailable(bool available) { _available = available; }
    int writes() const { return _writes; }
    const std::map<QString, QString> &secrets() const { return _secrets; }

private:
    std::map<QString, QString> _secrets;
    bool _available = true;
    int _writes = 0;
};
