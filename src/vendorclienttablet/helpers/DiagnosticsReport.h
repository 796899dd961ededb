#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QUrl>
#include <QVariantMap>

// What support asks for when an outlet calls: the versions, the service address, the
// connection with the time of its last answer, the actions still queued and where the log
// is, for the support pop-up to show, copy with the last log lines, or save with the log
// files as one archive on a folder staff choose (a USB stick).
class DiagnosticsReport : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The count the pop-up names when it has copied them, from the one place that decides it.
    Q_PROPERTY(int copiedLogLines READ copiedLogLines CONSTANT)
public:
    static constexpr int COPIED_LOG_LINES = 200;

    using QObject::QObject;

    int copiedLogLines() const { return COPIED_LOG_LINES; }

    Q_INVOKABLE QString summary() const;
    // The summary and the last log lines, as copied to the clipboard.
    Q_INVOKABLE QString clipboardText() const;
    Q_INVOKABLE void copyToClipboard() const;
    // Writes "corvella-diagnostics-<UTC time>.tar.gz" (the summary and the log files) into
    // `folder`: {ok: true, path} or {ok: false, error}.
    // A plain QVariant, so that QML reads its fields as those of any object.
    Q_INVOKABLE QVariant saveArchive(const QUrl &folder) const;
};
