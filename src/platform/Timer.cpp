/*
 * Builds repeating timers from single periods: start() arms one, the backend calls fire() when it
 * has elapsed, and fire() counts the tick, emits it and arms the next. Clock reads its time
 * through the current scheduler, the real one unless another is installed.
 */
#include "Timer.h"
#include "Clock.h"

#include <QElapsedTimer>
#include <QTimer>

void Timer::setDelay(qint64 ms)
{
    _delay = ms;
}

void Timer::start()
{
    if (_running)
        return;
    _running = true;
    ++_generation;
    arm(_delay);
}

void Timer::stop()
{
    if (!_running)
        return;
    _running = false;
    ++_generation;
    disarm();
}

void Timer::reset()
{
    stop();
    _currentCount = 0;
}

void Timer::fire()
{
    if (!_running)
        return;
    ++_currentCount;
    // With a repeatCount of 3 the third tick is the last. The count is kept, so start() without
    // reset() then gives one more tick (4 >= 3) and completes again.
    const bool last = _repeatCount > 0 && _currentCount >= _repeatCount;
    if (last)
        _running = false;
    // If this tick makes the generation 5, a stop() and start() in a handler make it 7, and the
    // period that start() armed is left alone.
    const quint64 generation = ++_generation;
    emit timer();
    // Re-arm after the handlers, with the period in force now, unless they stopped or
    // restarted the timer themselves.
    if (!last && _running && generation == _generation)
        arm(_delay);
    if (last)
        emit timerComplete();
}

namespace {

class RealTimer : public Timer
{
public:
    RealTimer(qint64 delay, int repeatCount, QObject *parent)
        : Timer(delay, repeatCount, parent)
    {
        _qtimer.setSingleShot(true);
        _qtimer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&_qtimer, &QTimer::timeout, this, [this] { fire(); });
    }

protected:
    void arm(qint64 ms) override { _qtimer.start(std::chrono::milliseconds(ms)); }
    void disarm() override { _qtimer.stop(); }

private:
    QTimer _qtimer;
};

QElapsedTimer &startTime()
{
    static QElapsedTimer t = [] {
        QElapsedTimer e;
        e.start();
        return e;
    }();
    return t;
}

Scheduler *g_installed = nullptr;

} // namespace

RealScheduler::RealScheduler()
{
    // The first call starts the clock, so now() counts from this construction.
    startTime();
}

qint64 RealScheduler::now() const
{
    return startTime().elapsed();
}

Timer *RealScheduler::createTimer(qint64 delay, int repeatCount, QObject *parent)
{
    return new RealTimer(delay, repeatCount, parent);
}

Scheduler *Scheduler::instance()
{
    static RealScheduler real;
    return g_installed ? g_installed : &real;
}

void Scheduler::setInstance(Scheduler *scheduler)
{
    g_installed = scheduler;
}

qint64 Clock::now()
{
    return Scheduler::instance()->now();
}

QDateTime Clock::wallNow()
{
    return Scheduler::instance()->wallNow();
}
