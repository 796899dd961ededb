/*
 * Turns what is typed or picked on the settings screen into values and lists, and back into text.
 * It keeps no state and saves nothing, so the caller must store what it gets back. addPreset reads
 * typed text through presetMinutes, refuses duplicates, and leaves the ordering to sortedPresets.
 */
#include "SettingsEditor.h"

#include "PrinterAddress.h"
#include "model/LeadingNumber.h"
#include "settings/VendorSettings.h"

#include <algorithm>
#include <limits>

std::optional<int> SettingsEditor::presetMinutes(const QString &text)
{
    const double minutes = LeadingNumber::integer(text);
    // NaN, no number at all, fails both comparisons.
    if (!(minutes >= 1 && minutes <= std::numeric_limits<int>::max()))
        return std::nullopt;
    // The range check makes this cast well defined: 2147483647 still passes, one more does not.
    return int(minutes);
}

QVariantList SettingsEditor::sortedPresets(const QVariantList &list) const
{
    QVariantList sorted = list;
    // Equal values keep their relative order. A missing or non-numeric value reads as 0, so it
    // stands before positive ones.
    std::stable_sort(sorted.begin(), sorted.end(), [](const QVariant &a, const QVariant &b) {
        return a.toMap().value(QStringLiteral("value")).toDouble()
            < b.toMap().value(QStringLiteral("value")).toDouble();
    });
    return sorted;
}

QVariant SettingsEditor::addPreset(const QVariantList &list, const QString &text) const
{
    const std::optional<int> minutes = presetMinutes(text);
    if (!minutes)
        return QVariant();
    // Compared as numbers, so a stored text "10" also blocks a typed 10.
    for (const QVariant &entry : list)
        if (entry.toMap().value(QStringLiteral("value")).toDouble() == *minutes)
            return QVariant();
    QVariantList added = list;
    added.append(VendorSettings::presetWaitTime(*minutes));
    return sortedPresets(added);
}

QStringList SettingsEditor::withDefaultReasons(const QStringList &reasons) const
{
    return reasons.isEmpty() ? defaultReasons() : reasons;
}

QStringList SettingsEditor::moveReason(const QStringList &reasons, int index, int delta) const
{
    const int target = index + delta;
    // QList::move needs both positions inside the list. With three reasons, index 2 and delta 1
    // give target 3, so nothing moves.
    if (index < 0 || index >= reasons.size() || target < 0 || target >= reasons.size())
        return reasons;
    QStringList moved = reasons;
    moved.move(index, target);
    return moved;
}

QString SettingsEditor::secondsText(int milliseconds) const
{
    // Dividing by 1000.0 keeps fractions, and 'g' drops trailing zeros: 5000 gives "5", 1500 gives
    // "1.5".
    return QString::number(milliseconds / 1000.0, 'g', 12);
}

int SettingsEditor::millisecondsFor(const QString &secondsText) const
{
    return secondsText.toInt() * 1000;
}

QStringList SettingsEditor::soundIntervalChoices() const
{
    return { QStringLiteral("5"), QStringLiteral("10"), QStringLiteral("15"), QStringLiteral("20"),
        QStringLiteral("30"), QStringLiteral("60") };
}

QStringList SettingsEditor::defaultReasons() const
{
    // Seeded into the stored settings in the language in use then, and sent as stored.
    return { tr("Out of stock"), tr("Sold out of food item, please re-order"),
        tr("Breakfast has finished for the day") };
}

QString SettingsEditor::printerAddressProblem(const QString &text) const
{
    // Blank text means no printer is set, so it is accepted without parsing.
    if (text.trimmed().isEmpty() || PrinterAddress::parse(text))
        return QString();
    return tr("Not a printer address: write tcp://HOST[:PORT] for a network printer or "
              "file:///dev/usb/lp0 for a USB one.");
}
