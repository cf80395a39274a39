/*
 * Stops exceptions at the job's edge, since one leaving a std::thread's function would end the
 * process through std::terminate.
 */
#include "foundation/DispatchQueue.h"

#include "foundation/Logging.h"

#include <QtGlobal>
#include <exception>

void DispatchQueue::runGuarded(const DispatchWork& work, const QString& label) {
    try {
        work();
    } catch (const std::exception& e) {
        qCWarning(lcFoundation, "%s: a job threw: %s", qPrintable(label), e.what());
    } catch (...) {
        qCWarning(lcFoundation, "%s: a job threw", qPrintable(label));
    }
}
