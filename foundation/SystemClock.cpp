/*
 * Supplies UTC time, the system zone and timers built on QTimer. The caller of scheduleTimer holds
 * the strong handle, while the callbacks hold weak pointers and do nothing once it is dropped.
 * Each QTimer is created and fired on the main thread; other threads queue that work, and m_mutex
 * guards the handover of the pointer.
 */
#include "foundation/SystemClock.h"

#include "foundation/MainQueue.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <cmath>
#include <mutex>

namespace {

class QtTimer : public Timer, public std::enable_shared_from_this<QtTimer> {
public:
    QtTimer(double seconds, bool repeats, TimerAction action, QVariant userInfo)
        : Timer(seconds, repeats, std::move(userInfo))
        , m_action(std::move(action)) {}

    ~QtTimer() override { invalidate(); }

    void start() {
        // shared_from_this needs an owning shared_ptr, so start is called after make_shared and
        // not from the constructor.
        std::weak_ptr<QtTimer> weak = shared_from_this();
        // Rounds to milliseconds and clamps to the int range: 0.0015 s gives 2 ms, and a negative
        // interval gives 0.
        const int ms = static_cast<int>(std::clamp(std::llround(interval() * 1000.0), 0LL, 2147483647LL));
        const bool repeating = repeats();
        auto create = [weak, ms, repeating] {
            auto self = weak.lock();
            if (!self || !self->m_valid)
                return;
            auto* timer = new QTimer(QCoreApplication::instance());
            timer->setSingleShot(!repeating);
            timer->setInterval(ms);
            QObject::connect(timer, &QTimer::timeout, timer, [weak] {
                if (auto s = weak.lock())
                    s->fire();
            });
            {
                std::lock_guard lock(self->m_mutex);
                // invalidate may have run on another thread since the first check; storing the
                // timer now would leave it running with no one to delete it.
                if (!self->m_valid) {
                    delete timer;
                    return;
                }
                self->m_timer = timer;
            }
            timer->start();
        };
        if (MainQueue::isMainThread())
            create();
        else
            MainQueue::shared().async(create);
    }

    void invalidate() override {
        // A QPointer turns null if the application object, the timer's parent, deletes it first.
        QPointer<QTimer> timer;
        {
            std::lock_guard lock(m_mutex);
            m_valid = false;
            timer = m_timer;
            m_timer = nullptr;
        }
        if (!timer)
            return;
        if (MainQueue::isMainThread())
            delete timer.data();
        else
            QMetaObject::invokeMethod(
                timer, [timer] { delete timer.data(); }, Qt::QueuedConnection);
    }

    bool isValid() const override { return m_valid; }

private:
    void fire() {
        // The action may drop the last handle, so this one keeps the object alive until it
        // returns.
        auto keep = shared_from_this();
        if (!m_valid)
            return;
        // A one-shot timer is invalidated first, so its action already sees isValid() as false.
        if (!repeats())
            invalidate();
        m_action(*this);
    }

    TimerAction m_action;
    std::mutex m_mutex;
    std::atomic<bool> m_valid{true};
    QPointer<QTimer> m_timer;
};

} // namespace

SystemClock& SystemClock::instance() {
    static SystemClock clock;
    return clock;
}

QDateTime SystemClock::now() const {
    return QDateTime::currentDateTimeUtc();
}

QTimeZone SystemClock::timeZone() const {
    return QTimeZone::systemTimeZone();
}

std::shared_ptr<Timer> SystemClock::scheduleTimer(double seconds, bool repeats, TimerAction action,
                                                  QVariant userInfo) {
    auto timer = std::make_shared<QtTimer>(seconds, repeats, std::move(action), std::move(userInfo));
    timer->start();
    return timer;
}

void SystemClock::after(double seconds, DispatchWork work) {
    const int ms = static_cast<int>(std::clamp(std::llround(seconds * 1000.0), 0LL, 2147483647LL));
    auto schedule = [ms, work = std::move(work)] {
        // There is no handle here, so the work cannot be cancelled by the caller; it runs on the
        // application object's thread.
        QTimer::singleShot(ms, QCoreApplication::instance(), work);
    };
    if (MainQueue::isMainThread())
        schedule();
    else
        MainQueue::shared().async(schedule);
}
