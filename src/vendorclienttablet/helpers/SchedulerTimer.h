#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlEngine>

class Timer;

// A timer for the screens' short fades that runs on the application's scheduler, so the
// fades follow virtual time in tests like every other timer of the client.
class SchedulerTimer : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int interval READ interval WRITE setInterval NOTIFY intervalChanged)
    Q_PROPERTY(int repeatCount READ repeatCount WRITE setRepeatCount NOTIFY repeatCountChanged)
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)
    Q_PROPERTY(int currentCount READ currentCount NOTIFY triggered)
public:
    explicit SchedulerTimer(QObject *parent = nullptr);
    ~SchedulerTimer() override;

    int interval() const { return _interval; }
    void setInterval(int ms);
    int repeatCount() const { return _repeatCount; }
    void setRepeatCount(int count);
    bool running() const;
    int currentCount() const;

    // Starts again from the first tick.
    Q_INVOKABLE void restart();
    Q_INVOKABLE void stop();

signals:
    void intervalChanged();
    void repeatCountChanged();
    void runningChanged();
    void triggered();
    // After the last of `repeatCount` ticks.
    void completed();

private:
    Timer *timer();
    int _interval = 50;
    int _repeatCount = 0;
    QPointer<Timer> _timer;
};
