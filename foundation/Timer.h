#pragma once
// A scheduled timer handle. Timers are owned by whoever scheduled them: dropping the last
// handle invalidates the timer, so an object that owns its timer can never be called after it
// is gone.

#include <QVariant>
#include <functional>

class Timer {
public:
    virtual ~Timer() = default;
    virtual void invalidate() = 0;
    virtual bool isValid() const = 0;

    double interval() const { return m_interval; }
    bool repeats() const { return m_repeats; }
    const QVariant& userInfo() const { return m_userInfo; }

protected:
    Timer(double interval, bool repeats, QVariant userInfo)
        : m_interval(interval)
        , m_repeats(repeats)
        , m_userInfo(std::move(userInfo)) {}

private:
    double m_interval;
    bool m_repeats;
    QVariant m_userInfo;
};

using TimerAction = std::function<void(Timer&)>;
