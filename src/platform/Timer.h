#pragma once

#include <QDateTime>
#include <QObject>

class Scheduler;

// A timer with a period and an optional number of ticks (0: repeats until stopped).
// It counts its ticks itself; the scheduler that made it only arms and disarms it, so
// real and virtual time behave alike.
class Timer : public QObject
{
    Q_OBJECT
public:
    ~Timer() override = default;

    qint64 delay() const { return _delay; }
    void setDelay(qint64 ms);
    int repeatCount() const { return _repeatCount; }
    void setRepeatCount(int count) { _repeatCount = count; }
    int currentCount() const { return _currentCount; }
    bool running() const { return _running; }

    void start();
    void stop();
    // Stops the timer and sets its tick count back to zero.
    void reset();

signals:
    void timer();
    // After the last of `repeatCount` ticks.
    void timerComplete();

protected:
    Timer(qint64 delay, int repeatCount, QObject *parent)
        : QObject(parent)
        , _delay(delay)
        , _repeatCount(repeatCount)
    {
    }
    virtual void arm(qint64 ms) = 0;
    virtual void disarm() = 0;
    // Called by the backend when the armed period has elapsed.
    void fire();

private:
    qint64 _delay;
    int _repeatCount;
    int _currentCount = 0;
    bool _running = false;
    quint64 _generation = 0; // changes at every start, stop and tick
};

// Makes timers and tells the time. Code under test never builds a QTimer itself: it asks
// the current scheduler, which in unit tests is a virtual one driven by the test.
class Scheduler
{
public:
    virtual ~Scheduler() = default;

    // Milliseconds since the application started (or since a virtual scheduler began).
    virtual qint64 now() const = 0;
    // The wall clock, in UTC.
    virtual QDateTime wallNow() const = 0;
    virtual Timer *createTimer(qint64 delay, int repeatCount = 0, QObject *parent = nullptr) = 0;

    static Scheduler *instance();
    // Installs `scheduler` for the process (not owned); nullptr restores the real one.
    static void setInstance(Scheduler *scheduler);
};

// The real thing: QTimer and QElapsedTimer.
class RealScheduler : public Scheduler
{
public:
    RealScheduler();
    qint64 now() const override;
    QDateTime wallNow() const override { return QDateTime::currentDateTimeUtc(); }
    Timer *createTimer(qint64 delay, int repeatCount, QObject *parent) override;
};
