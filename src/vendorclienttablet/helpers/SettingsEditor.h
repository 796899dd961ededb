#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QStringList>
#include <QVariantList>
#include <optional>

// The rules of the settings screen's lists and choices, apart from the controls that show
// them: what a typed preset wait time means, the order the presets stand in, the default
// reject reasons, and how a sound interval reads as a choice.
class SettingsEditor : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QStringList soundIntervalChoices READ soundIntervalChoices CONSTANT)
    Q_PROPERTY(QStringList defaultReasons READ defaultReasons CONSTANT)
public:
    using QObject::QObject;

    // The leading whole number of `text` (blanks and a sign allowed before the digits), as
    // minutes. None when it is below 1 or does not fit a 32-bit integer: a choice of 0, a
    // negative time or a wrapped number would each send a wrong preparation time.
    static std::optional<int> presetMinutes(const QString &text);

    // `list` ordered by value, compared as numbers, ascending.
    Q_INVOKABLE QVariantList sortedPresets(const QVariantList &list) const;
    // The list with a preset for `text` added and ordered, or undefined when the text
    // gives no usable number or that value is there already.
    Q_INVOKABLE QVariant addPreset(const QVariantList &list, const QString &text) const;

    // `reasons`, with the default reasons appended when it is empty.
    Q_INVOKABLE QStringList withDefaultReasons(const QStringList &reasons) const;
    // `reasons` with the entry at `index` moved by `delta` places; unchanged when that
    // would leave the list.
    Q_INVOKABLE QStringList moveReason(const QStringList &reasons, int index, int delta) const;

    // A stored interval in milliseconds as the choice's text: seconds, shortest form.
    Q_INVOKABLE QString secondsText(int milliseconds) const;
    // A choice's text (whole seconds) as milliseconds to store.
    Q_INVOKABLE int millisecondsFor(const QString &secondsText) const;
    // What is wrong with a printer address as typed, or the empty text (also for no printer).
    Q_INVOKABLE QString printerAddressProblem(const QString &text) const;

    QStringList soundIntervalChoices() const;
    QStringList defaultReasons() const;
};
