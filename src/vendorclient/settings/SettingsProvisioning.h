#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class VendorSettings;

// Reads and sets the fields of the stored settings record by name, as text, for the
// person who provisions a tablet. Every value is checked against its field's type and
// range before any field changes, so a mistake changes nothing. The password is not a
// field here: it goes to the secure store on its own road, never through a text argument.
class SettingsProvisioning
{
public:
    using Assignment = QPair<QString, QString>; // field name, value as text

    explicit SettingsProvisioning(VendorSettings *settings);

    // Every field of the record in declaration order, the password included.
    static QStringList fieldNames();

    // The field's value as text (lists as JSON); the password only as "set" or "not set".
    QString valueText(const QString &field) const;

    // Sets every assignment, or none: false with `error` naming the first bad one.
    bool apply(const QList<Assignment> &assignments, QString *error);

private:
    VendorSettings *_settings;
};
