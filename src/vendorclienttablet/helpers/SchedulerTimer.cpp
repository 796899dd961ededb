/*
 * Wraps a Timer of the shared Scheduler for use from QML. The Timer is made on the first
 * restart(); until then the setters only store their values, and afterwards they pass them on as
 * well.
 */
#include "SchedulerTimer.h"

#include "Timer.h"

SchedulerTimer::SchedulerTimer(QObject *parent)
    : QObject(parent)
{
}

SchedulerTimer::~SchedulerTimer()
{
    // The timer was created with a null last argument and belongs to this object; the QPointer is
    // null if it is already gone.
    delete _timer;
}

Timer *SchedulerTimer::timer()
{
    if (!_timer) {
        _timer = Scheduler::instance()->createTimer(_interval, _repeatCount, nullptr);
        connect(_timer, &Timer::timer, this, &SchedulerTimer::triggered);
        // runningChanged goes out first, so bindings on `running` are up to date when completed()
        // handlers run.
        connect(_timer, &Timer::timerComplete, this, [this] {
            emit runningChanged();
            emit completed();
        });
    }
    return _timer;
}

void SchedulerTimer::setInterval(int ms)
{
    if (_interval == ms)
        return;
    _interval = ms;
    if (_timer)
        _timer->setDelay(ms);
    emit intervalChanged();
}

void SchedulerTimer::setRepeatCount(int count)
{
    if (_repeatCount == count)
        return;
    _repeatCount = count;
    if (_timer)
        _timer->setRepeatCount(count);
    emit repeatCountChanged();
}

bool SchedulerTimer::running() const
{
    return _timer && _timer->running();
}

int SchedulerTimer::currentCount() const
{
    return _timer ? _timer->currentCount() : 0;
}

void SchedulerTimer::restart()
{
    Timer *t = timer();
    // Resets before starting, so a restart in mid-run counts from zero.
    t->reset();
    t->setDelay(_interval);
    t->setRepeatCount(_repeatCount);
    t->start();
    emit runningChanged();
}

void SchedulerTimer::stop()
{
    if (!_timer || !_timer->running())
        return;
    _timer->stop();
    emit runningChanged();
}
