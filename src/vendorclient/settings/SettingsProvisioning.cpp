/*
 * Turns field names and texts into checked values for a VendorSettings record, and record values
 * back into text. Names are resolved through the record's Qt meta-object, so a new writable
 * property needs no table entry here to be listed and set. The declared type of the property picks
 * the parser, and int fields then get limits by name. apply collects parsed values first and
 * writes them in a second pass, which is what makes it all or nothing. It changes the record in
 * memory; saving is left to the caller.
 */
#include "SettingsProvisioning.h"

#include "PrinterAddress.h"
#include "VendorSettings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QMetaProperty>
#include <QRegularExpression>
#include <algorithm>
#include <optional>

namespace {

// The one field that valueText masks and apply refuses.
const QString PASSWORD = QStringLiteral("password");

// Both ends are allowed values.
struct Range
{
    int min;
    int max;
};

// The values that the client acts on; anything else would reach it as a mode no screen offers.
std::optional<Range> rangeOf(const QString &field)
{
    if (field == QLatin1String("posIntegrationMode") || field == QLatin1String("popupOnNewOrderMode")
        || field == QLatin1String("popupOnAcceptOrderMode"))
        return Range { 0, 2 };
    // This mode has one value fewer than the other two pop-up modes.
    if (field == QLatin1String("popupOnRejectOrderMode"))
        return Range { 0, 1 };
    if (field == QLatin1String("orderSoundInterval"))
        return Range { 1000, 3600000 };
    if (field == QLatin1String("globalWaitTimeMins"))
        return Range { 0, 1440 };
    // setPrinterCopies stores what it is given, so the limit has to be held here.
    if (field == QLatin1String("printerCopies"))
        return Range { 1, VendorSettings::PRINTER_MAX_COPIES };
    if (field == QLatin1String("printerCodePage"))
        return Range { 0, 255 };
    // The setter would clamp silently; here a value outside is refused, so 45 is reported as a
    // mistake instead of becoming 30. The same goes for alertVolume.
    if (field == QLatin1String("doneGraceMinutes"))
        return Range { 0, VendorSettings::DONE_GRACE_MINUTES_MAX };
    if (field == QLatin1String("alertVolume"))
        return Range { 0, 100 };
    // No limits: parse then takes whatever integer() accepts. An int field added to the record
    // needs its own line above if it is to be bounded.
    return std::nullopt;
}

// Finds a property that VendorSettings itself declares. An unknown name has index -1 and an
// inherited one, such as objectName, lies below propertyOffset; both give an invalid
// QMetaProperty, which apply reports as an unknown field.
QMetaProperty propertyOf(const QString &field)
{
    const QMetaObject &meta = VendorSettings::staticMetaObject;
    const int index = meta.indexOfProperty(field.toLatin1().constData());
    return index >= meta.propertyOffset() ? meta.property(index) : QMetaProperty();
}

// Strict decimal form. The pattern refuses what toInt alone would take, such as "+5", and toInt
// refuses what the pattern lets through but an int cannot hold, such as 9999999999.
std::optional<int> integer(const QString &text)
{
    static const QRegularExpression digits(QStringLiteral("^-?\\d{1,10}$"));
    bool ok = false;
    const int value = text.toInt(&ok);
    return digits.match(text).hasMatch() && ok ? std::optional<int>(value) : std::nullopt;
}

// Preset wait times as a JSON array of whole minutes: [5,10,15].
std::optional<QVariantList> presets(const QString &text)
{
    // Text that is not valid JSON gives a null document, so the array test covers syntax errors
    // too.
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    if (!doc.isArray())
        return std::nullopt;
    QList<int> minutes;
    for (const QJsonValue v : doc.array()) {
        // For a number that is not whole, toInt returns 0, so 7.5 is compared with 0 and refused.
        // A quoted "5" fails isDouble. One bad item refuses the whole list.
        if (!v.isDouble() || v.toDouble() != double(v.toInt()) || v.toInt() < 0)
            return std::nullopt;
        minutes.append(v.toInt());
    }
    // The settings screen keeps them sorted by value.
    std::sort(minutes.begin(), minutes.end());
    // Each number becomes the value and label map that the record holds: [15,5] gives entries for
    // 5 and 15. Duplicates stay, and an empty array is a valid way to clear the list.
    QVariantList list;
    for (int m : minutes)
        list.append(VendorSettings::presetWaitTime(m));
    return list;
}

// Keeps the order given, unlike presets. Blank texts are refused, but an accepted text is stored
// with its outer spaces, as trimming serves the test alone.
std::optional<QStringList> reasons(const QString &text)
{
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    if (!doc.isArray())
        return std::nullopt;
    QStringList list;
    for (const QJsonValue v : doc.array()) {
        if (!v.isString() || v.toString().trimmed().isEmpty())
            return std::nullopt;
        list.append(v.toString());
    }
    return list;
}

// The value to assign, or an explanation of what the field wants.
std::optional<QVariant> parse(const QMetaProperty &property, const QString &text, QString *wants)
{
    const QString field = QString::fromLatin1(property.name());
    // Each case fills `wants` before it tests the text, so the explanation is ready on failure;
    // after a success its content means nothing.
    switch (property.metaType().id()) {
    case QMetaType::Bool:
        *wants = QStringLiteral("true or false");
        // Exact lower case, the same words valueText prints; "True" and "1" are refused.
        if (text == QLatin1String("true") || text == QLatin1String("false"))
            return QVariant(text == QLatin1String("true"));
        return std::nullopt;
    case QMetaType::Int: {
        // Two separate widths cannot be expressed as a Range, so this field is handled before
        // rangeOf.
        if (field == QLatin1String("printerPaperWidth")) {
            *wants = QStringLiteral("58 or 80");
            if (text == QLatin1String("58") || text == QLatin1String("80"))
                return QVariant(text.toInt());
            return std::nullopt;
        }
        const std::optional<Range> range = rangeOf(field);
        *wants = range ? QStringLiteral("a whole number from %1 to %2").arg(range->min).arg(range->max)
                       : QStringLiteral("a whole number");
        const std::optional<int> value = integer(text);
        // With alertVolume, "100" passes and "101" does not, since both ends belong to the range.
        if (!value || (range && (*value < range->min || *value > range->max)))
            return std::nullopt;
        return QVariant(*value);
    }
    case QMetaType::QVariantList:
        *wants = QStringLiteral("a JSON array of whole minutes, such as [5,10,15]");
        if (const auto list = presets(text))
            return QVariant(*list);
        return std::nullopt;
    case QMetaType::QStringList:
        *wants = QStringLiteral("a JSON array of texts, such as [\"Sold out\",\"Closing soon\"]");
        if (const auto list = reasons(text))
            return QVariant(*list);
        return std::nullopt;
    default:
        // Text fields take anything, the empty text included, except the printer address.
        // PrinterAddress::parse puts its own explanation in `wants`, and the prefix adds that
        // empty is allowed as well.
        if (field == QLatin1String("printerAddress") && !text.isEmpty()
            && !PrinterAddress::parse(text, wants)) {
            *wants = QStringLiteral("nothing (no printer) or ") + *wants;
            return std::nullopt;
        }
        return QVariant(text);
    }
}

} // namespace

// The record is not owned and must outlive this object.
SettingsProvisioning::SettingsProvisioning(VendorSettings *settings)
    : _settings(settings)
{
}

// Starting at propertyOffset leaves out what QObject declares, and the isWritable test leaves out
// `loaded`, which is a state and not a setting.
QStringList SettingsProvisioning::fieldNames()
{
    QStringList names;
    const QMetaObject &meta = VendorSettings::staticMetaObject;
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
        const QMetaProperty p = meta.property(i);
        if (p.isWritable())
            names.append(QString::fromLatin1(p.name()));
    }
    return names;
}

QString SettingsProvisioning::valueText(const QString &field) const
{
    if (field == PASSWORD)
        return _settings->password().isEmpty() ? QStringLiteral("not set") : QStringLiteral("set");
    // Presets are held as maps with a label; only the minutes are printed, so the output, such as
    // [5,10,15], has the form that apply accepts.
    if (field == QLatin1String("presetWaitTimes")) {
        QJsonArray minutes;
        for (const QVariant &item : _settings->presetWaitTimes())
            minutes.append(item.toMap().value(QStringLiteral("value")).toInt());
        return QString::fromUtf8(QJsonDocument(minutes).toJson(QJsonDocument::Compact));
    }
    if (field == QLatin1String("rejectReasons"))
        return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(_settings->rejectReasons()))
                                     .toJson(QJsonDocument::Compact));
    // For an unknown name the property is invalid, the read gives an empty QVariant and the result
    // is an empty text, not an error.
    const QVariant value = propertyOf(field).read(_settings);
    return value.typeId() == QMetaType::Bool
        ? (value.toBool() ? QStringLiteral("true") : QStringLiteral("false"))
        : value.toString();
}

bool SettingsProvisioning::apply(const QList<Assignment> &assignments, QString *error)
{
    // Values wait here until the last assignment has passed. With alertVolume=50 followed by
    // printerCopies=9, the second fails and the volume stays as it was.
    QList<QPair<QMetaProperty, QVariant>> checked;
    for (const auto &[field, text] : assignments) {
        // Checked before anything else, and the message leaves the text out, so a password typed
        // by mistake is not echoed.
        if (field == PASSWORD) {
            *error = QStringLiteral("the password is not set by argument; use --password-stdin");
            return false;
        }
        const QMetaProperty property = propertyOf(field);
        if (!property.isValid() || !property.isWritable()) {
            *error = QStringLiteral("unknown field '%1' (--list shows them)").arg(field);
            return false;
        }
        QString wants;
        const std::optional<QVariant> value = parse(property, text, &wants);
        // The three texts go into one arg call, which fills the places together; a "%1" inside the
        // user's text is therefore left as typed.
        if (!value) {
            *error = QStringLiteral("%1 wants %2, not '%3'").arg(field, wants, text);
            return false;
        }
        checked.append({ property, *value });
    }
    // Writing goes through the property setters, in the order given, so a field named twice ends
    // with its later value.
    for (const auto &[property, value] : checked)
        property.write(_settings, value);
    return true;
}
