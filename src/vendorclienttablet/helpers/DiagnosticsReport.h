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
public:
    // At most this many of the last log lines go with the copy.
    static constexpr int COPIED_LOG_LINES = 200;

    using QObject::QObject;

    Q_INVOKABLE QString summary() const;
    // The summary and the last log lines, as copied to the clipboard.
    Q_INVOKABLE QString clipboardText() const;
    // Copies clipboardText(); the number of log lines that went with it, for the pop-up to
    // name (fewer than COPIED_LOG_LINES early in a log's life).
    Q_INVOKABLE int copyToClipboard() const;
    // Writes "corvella-diagnostics-<UTC time>.tar.gz" (the summary and the log files) into
    // `folder`: {ok: true, path} or {ok: false, error}.
    // A plain QVariant, so that QML reads its fields as those of any object.
    Q_INVOKABLE QVariant saveArchive(const QUrl &folder) const;

private:
    QString textWithLogLines(int *logLines) const;
};
