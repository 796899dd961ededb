/*
 * Replaces real time with a clock that moves only in `advance`. Timers register a due time when
 * armed, and `advance` fires those that fall due, one by one in order of time, setting the clock
 * to each due time first.
 */
#include "VirtualScheduler.h"

#include <algorithm>

// Passes arming and disarming on to the scheduler. Its destructor uses the scheduler too, so the
// scheduler must outlive its timers.
class VirtualTimer : public Timer
{
public:
    VirtualTimer(VirtualScheduler *scheduler, qint64 delay, int repeatCount, QObject *parent)
        : Timer(delay, repeatCount, parent)
        , _scheduler(scheduler)
    {
        ++_scheduler->_liveTimers;
    }
    ~VirtualTimer() override
    {
        _scheduler->disarm(this);
        --_scheduler->_liveTimers;
    }
    void fireNow() { fire(); }

protected:
    void arm(qint64 ms) override { _scheduler->arm(this, _scheduler->now() + ms); }
    void disarm() override { _scheduler->disarm(this); }

private:
    VirtualScheduler *_scheduler;
};

VirtualScheduler::~VirtualScheduler() = default;

Timer *VirtualScheduler::createTimer(qint64 delay, int repeatCount, QObject *parent)
{
    return new VirtualTimer(this, delay, repeatCount, parent);
}

void VirtualScheduler::arm(Timer *timer, qint64 due)
{
    // A timer has at most one arming; arming it again replaces the old due time.
    disarm(timer);
    _armed.push_back({ timer, due, _sequence++ });
}

void VirtualScheduler::disarm(Timer *timer)
{
    std::erase_if(_armed, [timer](const Arming &a) { return a.timer == timer || !a.timer; });
}

int VirtualScheduler::armedTimers() const
{
    return int(std::count_if(_armed.begin(), _armed.end(), [](const Arming &a) { return a.timer; }));
}

void VirtualScheduler::advance(qint64 ms)
{
    const qint64 end = _now + ms;
    // The earliest timer is looked up afresh each round, since firing one may arm or disarm
    // others. A timer armed at 0 that re-arms for 100 ms on firing goes off at 100 and 200 during
    // `advance(250)`; the clock then stands at 250 and the next is due at 300.
    for (;;) {
        std::erase_if(_armed, [](const Arming &a) { return !a.timer; });
        auto next = std::min_element(_armed.begin(), _armed.end(), [](const Arming &a, const Arming &b) {
            // Timers due at the same moment fire in the order they were armed.
            return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
        });
        if (next == _armed.end() || next->due > end)
            break;
        // Copied and removed before firing, because the timer's slots may change `_armed` and
        // invalidate the iterator.
        Arming due = *next;
        _armed.erase(next);
        _now = std::max(_now, due.due);
        static_cast<VirtualTimer *>(due.timer.data())->fireNow();
    }
    _now = end;
}
