/*
 * Installs a process-wide Qt message handler that keeps one category's messages and forwards the
 * rest. The handler is a static function, so its state lives at file scope under one mutex, and
 * one capture at a time can use it.
 */
#include "support/LogCapture.h"

#include <mutex>

namespace {
std::mutex mutex;
const char* captured = nullptr;
std::string lines;
QtMessageHandler previous = nullptr;
} // namespace

LogCapture::LogCapture(const char* category) {
    std::lock_guard lock(mutex);
    captured = category;
    lines.clear();
    previous = qInstallMessageHandler(handle);
}

LogCapture::~LogCapture() {
    std::lock_guard lock(mutex);
    qInstallMessageHandler(previous);
    captured = nullptr;
}

std::string LogCapture::text() const {
    std::lock_guard lock(mutex);
    return lines;
}

void LogCapture::handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    std::unique_lock lock(mutex);
    if (captured && context.category && qstrcmp(context.category, captured) == 0) {
        lines += message.toStdString() + "\n";
        return;
    }
    const QtMessageHandler next = previous;
    // The next handler runs unlocked: if it logged a message itself, handle() would lock the same
    // mutex again and deadlock.
    lock.unlock();
    if (next)
        next(type, context, message);
}
