/*
 * Serves the persistence service from a map that lasts as long as the object: the protected
 * overrides do the storing, and the public methods let a test plant and inspect data.
 */
#pragma once

#include "PersistenceService.h"

#include <map>

// Properties in memory, for unit tests.
class MemoryPersistenceService : public PersistenceService
{
public:
    QString storageLocation() const override { return QStringLiteral("memory:"); }
    // Counts flushes, not writes.
    int saves() const { return _saves; }
    std::optional<QVariantMap> storedFields(const QString &name) const;
    void setStoredFields(const QString &name, const QString &alias, const QVariantMap &fields);

protected:
    std::optional<Stored> readStored(const QString &name) override;
    void writeStored(const QString &name, const Stored &stored) override;
    bool flush() override;

private:
    std::map<QString, Stored> _storage;
    int _saves = 0;
};
