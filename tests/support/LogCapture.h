#pragma once

#include <QStringList>

// Collects the log of the code under test, every level with debug detail turned on, for as
// long as it lives (one at a time), so a test can check lines word for word and that no
// line leaks a secret.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    const QStringList &lines() const { return _lines; }
    void clear() { _lines.clear(); }
    bool contains(const QString &line) const { return _lines.contains(line); }
    // Lines that contain `text` anywhere.
    QStringList matching(const QString &text) const;

private:
    QStringList _lines;
};
