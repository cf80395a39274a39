#pragma once
// Drives Qt's animations by hand while it lives: step(ms) moves animation time forward, so tests
// go through slides and fades without waiting for real time.

#include <QAnimationDriver>

class ManualAnimationDriver : public QAnimationDriver {
public:
    ManualAnimationDriver();
    ~ManualAnimationDriver() override;

    qint64 elapsed() const override { return m_elapsed; }
    // Lets pending animations start, then moves time on by `ms` and updates every animation.
    void step(int ms);
    // Steps in small increments until `ms` have passed.
    void run(int ms, int increment = 10);

protected:
    // Qt adds this time to where the driver started, so it counts from each start.
    void start() override;

private:
    qint64 m_elapsed = 0;
};
