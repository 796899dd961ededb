#pragma once

#include <QString>
#include <QVariantMap>
#include <functional>
#include <map>
#include <memory>
#include <optional>

// A record that the persistence service can store and bring back as its own type.
class Persistable
{
public:
    virtual ~Persistable() = default;
    virtual QVariantMap toStored() const = 0;
    virtual void fromStored(const QVariantMap &stored) = 0;
    // Called after a save has written the record.
    virtual void afterSave() { }
};

// Named application properties. A type registered under an alias comes back from storage
// as that type; every caller asking for a name gets the same shared object. `save` writes
// every property, whole.
class PersistenceService
{
public:
    using Factory = std::function<std::unique_ptr<Persistable>()>;

    virtual ~PersistenceService() = default;

    void registerClassAlias(const QString &alias, Factory factory);
    bool isRegistered(const QString &alias) const { return _factories.count(alias) > 0; }

    // The shared object of that name, read from storage on first ask; nullptr when storage
    // holds no such property or its type is not registered.
    Persistable *getProperty(const QString &name);
    // Stores `record` (taking ownership) under `name` as the type `alias`.
    void setProperty(const QString &name, const QString &alias, std::unique_ptr<Persistable> record);
    // Writes every property; false when storage could not be written. A save that would
    // write what storage already holds writes nothing (each record's afterSave still runs),
    // unless the last write failed: then it is tried again, so a store that works again is
    // noticed at the next save.
    bool save();
    // Until releaseSaves(), a save only notes that one is owed and counts as done: start-up
    // writes nothing before the first frame. True from releaseSaves() when a save is owed,
    // which the caller then makes.
    void holdSaves() { _held = true; }
    bool releaseSaves();

    // Where the properties live (a folder or file path); identifies this profile.
    virtual QString storageLocation() const = 0;

    static PersistenceService *instance();
    // Installs `service` (not owned); nullptr restores the default one.
    static void setInstance(PersistenceService *service);

protected:
    struct Stored
    {
        QString alias;
        QVariantMap fields;
    };
    virtual std::optional<Stored> readStored(const QString &name) = 0;
    virtual void writeStored(const QString &name, const Stored &stored) = 0;
    virtual bool flush() = 0;

private:
    struct Entry
    {
        QString alias;
        std::unique_ptr<Persistable> record;
        // What storage holds of it, as far as this service wrote or read it.
        std::optional<QVariantMap> stored;
    };
    std::map<QString, Factory> _factories;
    std::map<QString, Entry> _properties;
    bool _lastWriteFailed = false;
    bool _held = false;
    bool _owed = false;
};

// Properties in a QSettings INI file: the user's own configuration location, or a folder
// given for the run (a test, a second outlet profile).
class SettingsPersistenceService : public PersistenceService
{
public:
    // An empty folder means the platform's usual configuration location.
    explicit SettingsPersistenceService(const QString &folder = QString());
    ~SettingsPersistenceService() override;

    QString storageLocation() const override;
    QString filePath() const;

protected:
    std::optional<Stored> readStored(const QString &name) override;
    void writeStored(const QString &name, const Stored &stored) override;
    bool flush() override;

private:
    struct Impl;
    std::unique_ptr<Impl> _d;
};
