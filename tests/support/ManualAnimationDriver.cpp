/*
 * Replaces Qt's animation clock with a counter that moves only when a test steps it.
 */
#include "support/ManualAnimationDriver.h"

#include <QCoreApplication>

ManualAnimationDriver::ManualAnimationDriver() {
    install();
}

ManualAnimationDriver::~ManualAnimationDriver() {
    uninstall();
}

void ManualAnimationDriver::start() {
    m_elapsed = 0;
    QAnimationDriver::start();
}

void ManualAnimationDriver::step(int ms) {
    QCoreApplication::processEvents();
    m_elapsed += ms;
    advance();
    QCoreApplication::processEvents();
}

// The last step is cut to fit: run(25) steps 10, 10 and 5.
void ManualAnimationDriver::run(int ms, int increment) {
    for (int passed = 0; passed < ms; passed += increment)
        step(qMin(increment, ms - passed));
}
