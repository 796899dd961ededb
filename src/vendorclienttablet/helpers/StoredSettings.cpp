/*
 * Hands the settings record to QML and builds the wait-time texts and choices. The record is asked
 * for again on each call and not kept here. acceptTimeChoices may also reorder the presets inside
 * that record, but does not call save itself.
 */
#include "StoredSettings.h"

#include "settings/VendorSettings.h"

#include <algorithm>
#include <limits>

VendorSettings *StoredSettings::fetch() const
{
    VendorSettings *record = VendorSettings::loadOrCreate();
    // QML may otherwise take ownership of a parentless object returned by an invokable, and its
    // garbage collector could delete the shared record.
    if (record)
        QJSEngine::setObjectOwnership(record, QJSEngine::CppOwnership);
    return record;
}

bool StoredSettings::save() const
{
    return VendorSettings::save();
}

QString StoredSettings::waitTimeLabel(int minutes)
{
    if (minutes == 0)
        return tr("Wait Time: ASAP");
    return tr("Wait Time: %n min(s).", "", minutes);
}

namespace {
double presetMinutes(const QVariant &preset)
{
    // A missing or non-numeric value counts as 0 and sorts ahead of positive presets.
    bool ok = false;
    const double value = preset.toMap().value(QStringLiteral("value")).toDouble(&ok);
    return ok ? value : 0;
}
} // namespace

QVariantList StoredSettings::acceptTimeChoices() const
{
    VendorSettings *record = fetch();
    if (!record)
        return {};
    QVariantList presets = record->presetWaitTimes();
    std::stable_sort(presets.begin(), presets.end(),
        [](const QVariant &a, const QVariant &b) { return presetMinutes(a) < presetMinutes(b); });
    // Written back only when sorting changed the order. Stored 20, 5, 10 becomes 5, 10, 20.
    if (presets != record->presetWaitTimes())
        record->setPresetWaitTimes(presets);

    const int current = record->globalWaitTimeMins();
    QVariantList choices;
    choices.append(QVariantMap { { QStringLiteral("value"), current },
        { QStringLiteral("label"), tr("%1 minutes (current default).").arg(current) } });
    choices.append(QVariantMap { { QStringLiteral("value"), 0 }, { QStringLiteral("label"), tr("ASAP") } });
    for (const QVariant &preset : presets) {
        const QVariantMap map = preset.toMap();
        choices.append(QVariantMap { { QStringLiteral("value"), int(presetMinutes(preset)) },
            { QStringLiteral("label"), map.value(QStringLiteral("label")).toString() } });
    }
    return choices;
}
