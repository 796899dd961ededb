/*
 * Keeps named records in memory, loads each from the store on first request and writes them all
 * back when one has changed. getProperty() turns stored fields into an object through the factory
 * registered for the alias, so aliases must be registered first. save() compares what each record
 * would store now with what was last read or written, then goes through writeStored() and flush().
 * SettingsPersistenceService supplies those steps over an INI file, with one group per record
 * name.
 */
#include "PersistenceService.h"
#include "Logging.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <utility>

namespace {
const QString ALIAS_KEY = QStringLiteral("__alias");
PersistenceService *g_installed = nullptr;
} // namespace

void PersistenceService::registerClassAlias(const QString &alias, Factory factory)
{
    _factories[alias] = std::move(factory);
}

Persistable *PersistenceService::getProperty(const QString &name)
{
    auto it = _properties.find(name);
    if (it != _properties.end())
        return it->second.record.get();
    std::optional<Stored> stored = readStored(name);
    if (!stored)
        return nullptr;
    // A stored record of an unregistered alias gives nullptr and no cache entry, so a later call
    // after registration can still load it.
    auto factory = _factories.find(stored->alias);
    if (factory == _factories.end())
        return nullptr;
    std::unique_ptr<Persistable> record = factory->second();
    record->fromStored(stored->fields);
    Persistable *raw = record.get();
    // The record as read: a save that would give back the same has nothing to write.
    QVariantMap asRead = raw->toStored();
    _properties[name] = { stored->alias, std::move(record), std::move(asRead) };
    return raw;
}

void PersistenceService::setProperty(
    const QString &name, const QString &alias, std::unique_ptr<Persistable> record)
{
    // With nullopt as the stored state, the next save() sees a difference and writes. A record
    // held before under this name is destroyed, which ends the pointers getProperty() gave out.
    _properties[name] = { alias, std::move(record), std::nullopt };
}

bool PersistenceService::save()
{
    // While saves are held, true means noted, not written; releaseSaves() tells the caller that
    // one is owed but does not run it.
    if (_held) {
        _owed = true;
        return true;
    }
    std::map<QString, QVariantMap> now;
    // A failed write may leave the store unlike the last snapshot. If a field went from 1 to 2
    // (failed) and back to 1, the comparison alone would see no change.
    bool changed = _lastWriteFailed;
    for (const auto &[name, entry] : _properties) {
        QVariantMap fields = entry.record->toStored();
        changed = changed || entry.stored != fields;
        now.emplace(name, std::move(fields));
    }
    if (changed) {
        for (const auto &[name, entry] : _properties)
            writeStored(name, { entry.alias, now.at(name) });
        _lastWriteFailed = !flush();
        if (_lastWriteFailed)
            return false;
        for (auto &[name, entry] : _properties)
            entry.stored = std::move(now.at(name));
    }
    // Runs also when nothing had to be written, but not after a failed or held save.
    for (const auto &[name, entry] : _properties)
        entry.record->afterSave();
    return true;
}

bool PersistenceService::releaseSaves()
{
    _held = false;
    return std::exchange(_owed, false);
}

PersistenceService *PersistenceService::instance()
{
    if (!g_installed) {
        static SettingsPersistenceService defaultService;
        return &defaultService;
    }
    return g_installed;
}

void PersistenceService::setInstance(PersistenceService *service)
{
    g_installed = service;
}

struct SettingsPersistenceService::Impl
{
    std::unique_ptr<QSettings> settings;
};

SettingsPersistenceService::SettingsPersistenceService(const QString &folder)
    : _d(new Impl)
{
    if (folder.isEmpty()) {
        _d->settings = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
            QStringLiteral("Corvella"), QStringLiteral("corvella-vendor"));
    } else {
        QDir().mkpath(folder);
        _d->settings = std::make_unique<QSettings>(
            QDir(folder).filePath(QStringLiteral("corvella-vendor.ini")), QSettings::IniFormat);
    }
}

SettingsPersistenceService::~SettingsPersistenceService() = default;

QString SettingsPersistenceService::filePath() const
{
    return _d->settings->fileName();
}

QString SettingsPersistenceService::storageLocation() const
{
    return QFileInfo(filePath()).absolutePath();
}

std::optional<PersistenceService::Stored> SettingsPersistenceService::readStored(const QString &name)
{
    QSettings &s = *_d->settings;
    s.beginGroup(name);
    std::optional<Stored> result;
    // The alias entry marks a stored record; a group without it counts as absent.
    if (s.contains(ALIAS_KEY)) {
        Stored stored;
        stored.alias = s.value(ALIAS_KEY).toString();
        for (const QString &key : s.childKeys()) {
            if (key != ALIAS_KEY)
                stored.fields.insert(key, s.value(key));
        }
        result = stored;
    }
    s.endGroup();
    return result;
}

void SettingsPersistenceService::writeStored(const QString &name, const Stored &stored)
{
    QSettings &s = *_d->settings;
    s.beginGroup(name);
    // Empties the group first, so a field the record no longer stores does not come back at the
    // next read.
    s.remove(QString());
    s.setValue(ALIAS_KEY, stored.alias);
    for (auto it = stored.fields.begin(); it != stored.fields.end(); ++it)
        s.setValue(it.key(), it.value());
    s.endGroup();
}

bool SettingsPersistenceService::flush()
{
    _d->settings->sync();
    if (_d->settings->status() != QSettings::NoError) {
        // QSettings keeps the first error it met for good, even one met while the folder
        // could not be written, so a folder that is writable again would still fail every
        // save: what it holds goes over to a fresh one, which tries again.
        auto fresh = std::make_unique<QSettings>(filePath(), QSettings::IniFormat);
        // The fresh object reads the existing file, so clearing it first keeps keys that were
        // since removed from returning.
        fresh->clear();
        for (const QString &key : _d->settings->allKeys())
            fresh->setValue(key, _d->settings->value(key));
        fresh->sync();
        _d->settings = std::move(fresh);
    }
    if (_d->settings->status() != QSettings::NoError) {
        qCWarning(lcPlatform).noquote() << "Unable to write the settings file" << filePath();
        return false;
    }
    return true;
}
