#include "foundation/DispatchQueue.h"

#include <QtGlobal>
#include <exception>

void DispatchQueue::runGuarded(const DispatchWork& work, const QString& label) {
    try {
        work();
    } catch (const std::exception& e) {
        qWarning("%s: a job threw: %s", qPrintable(label), e.what());
    } catch (...) {
        qWarning("%s: a job threw", qPrintable(label));
    }
}
