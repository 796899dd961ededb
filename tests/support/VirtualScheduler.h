#pragma once

#include "Timer.h"

#include <QPointer>
#include <vector>

// Time that only moves when a test says so. `advance` fires every timer that falls due,
// in order of due time (ties in the order they were armed), moving the clock to each due
// time before firing, so handlers see the time at which their tick belongs. Its wall clock
// starts at the real time of its making (or where setWallNow puts it) and moves with the
// virtual time.
class VirtualScheduler : public Scheduler
{
public:
    explicit VirtualScheduler(qint64 start = 0)
        : _now(start)
        , _wallAtZero(QDateTime::currentDateTimeUtc().addMSecs(-start))
    {
    }
    ~VirtualScheduler() override;

    qint64 now() const override { return _now; }
    QDateTime wallNow() const override { return _wallAtZero.addMSecs(_now); }
    // The wall clock reads `at` now, and moves on with the virtual time from here.
    void setWallNow(const QDateTime &at) { _wallAtZero = at.toUTC().addMSecs(-_now); }
    Timer *createTimer(qint64 delay, int repeatCount, QObject *parent) override;

    void advance(qint64 ms);
    void setNow(qint64 ms) { _now = ms; }
    int armedTimers() const;
    // Timers made by this scheduler that still exist, armed or not.
    int liveTimers() const { return _liveTimers; }

    // Installs itself as the process scheduler for its lifetime.
    class Installed;

private:
    friend class VirtualTimer;
    struct Arming
    {
        QPointer<Timer> timer;
        qint64 due;
        quint64 sequence;
    };
    void arm(Timer *timer, qint64 due);
    void disarm(Timer *timer);

    qint64 _now;
    QDateTime _wallAtZero;
    quint64 _sequence = 0;
    int _liveTimers = 0;
    std::vector<Arming> _armed;
};

class VirtualScheduler::Installed : public VirtualScheduler
{
public:
    explicit Installed(qint64 start = 0)
        : VirtualScheduler(start)
    {
        Scheduler::setInstance(this);
    }
    ~Installed() override { Scheduler::setInstance(nullptr); }
};
