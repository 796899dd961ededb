#pragma once

#include <QObject>
#include <QQmlEngine>

class VendorSettings;
Q_MOC_INCLUDE("settings/VendorSettings.h")

// The settings record as the screens fetch it: read from the persistence service by name
// wherever it is used, so a changed setting applies without a restart, and put back and
// saved whole.
class StoredSettings : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // The shared record; a default one is created and saved when storage holds none.
    Q_INVOKABLE VendorSettings *fetch() const;
    // Stores the shared record under its name and saves it.
    Q_INVOKABLE bool save() const;

    // Texts of the orders screen's wait-time label and the accept pop-up's choices.
    Q_INVOKABLE static QString waitTimeLabel(int minutes);
    // The accept pop-up's choices: the current default, "ASAP", then the presets in
    // ascending order of minutes. The stored presets are put in that order too.
    Q_INVOKABLE QVariantList acceptTimeChoices() const;
};
