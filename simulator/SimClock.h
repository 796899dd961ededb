#pragma once
// The simulator's notion of "now": the wall clock, shifted by an offset that the control
// endpoint can advance, or a fixed instant in unit tests. Everything that ages (orders,
// expiry, "today") reads this clock, so tests can jump ahead instead of waiting.

#include <QDateTime>

class SimClock
{
public:
    QDateTime now() const
    {
        const QDateTime base = m_fixed.isValid() ? m_fixed : QDateTime::currentDateTimeUtc();
        return base.addSecs(m_offsetSecs);
    }
    QDate today() const { return now().toLocalTime().date(); }
    void advance(qint64 seconds) { m_offsetSecs += seconds; }
    void setFixed(const QDateTime &utc) { m_fixed = utc; }
    qint64 offsetSeconds() const { return m_offsetSecs; }

private:
    QDateTime m_fixed;
    qint64 m_offsetSecs = 0;
};
