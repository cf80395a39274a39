/*
 * Handles a read of a shared instance that came too early: report ends the program through qFatal
 * when loud and otherwise logs a critical message. The atomic flag starts off in NDEBUG builds.
 */
#include "foundation/SharedInstanceFailure.h"

#include "foundation/Logging.h"

#include <QtGlobal>
#include <atomic>

namespace {
#ifdef NDEBUG
std::atomic<bool> loud{false};
#else
std::atomic<bool> loud{true};
#endif
constexpr const char* message = "%s::shared() was called before the application installed one";
} // namespace

bool SharedInstanceFailure::isLoud() {
    return loud.load();
}

void SharedInstanceFailure::setLoud(bool on) {
    loud.store(on);
}

void SharedInstanceFailure::report(const char* owner) {
    if (loud.load())
        fail(owner);
    qCCritical(lcFoundation, message, owner);
}

void SharedInstanceFailure::fail(const char* owner) {
    qFatal(message, owner);
}
