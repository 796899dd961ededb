/*
 * Keeps each record in a map under its name, so a later write replaces the earlier one, and a
 * flush has nothing to do but count.
 */
#include "MemoryPersistenceService.h"

std::optional<QVariantMap> MemoryPersistenceService::storedFields(const QString &name) const
{
    auto it = _storage.find(name);
    if (it == _storage.end())
        return std::nullopt;
    return it->second.fields;
}

// Goes straight into the map, so planting a test's data does not raise the save count.
void MemoryPersistenceService::setStoredFields(
    const QString &name, const QString &alias, const QVariantMap &fields)
{
    _storage[name] = { alias, fields };
}

std::optional<PersistenceService::Stored> MemoryPersistenceService::readStored(const QString &name)
{
    auto it = _storage.find(name);
    if (it == _storage.end())
        return std::nullopt;
    return it->second;
}

void MemoryPersistenceService::writeStored(const QString &name, const Stored &stored)
{
    _storage[name] = stored;
}

bool MemoryPersistenceService::flush()
{
    ++_saves;
    return true;
}
