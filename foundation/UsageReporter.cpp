/*
 * Keeps usage events in an in-memory list, with one mutex guarding all state. Configuration calls
 * store flags, a secret, a user id and a permission predicate; trackEvent() consults that
 * predicate for each event and appends only when it answers true, and trackError() takes the same
 * path. Getters return by value, so callers hold no reference into guarded state.
 */
#include "foundation/UsageReporter.h"

#include "foundation/Clock.h"

UsageReporter& UsageReporter::shared() {
    // Allocated once and never deleted, so code that runs during static destruction can still use
    // it.
    static UsageReporter* reporter = new UsageReporter;
    return *reporter;
}

void UsageReporter::start(const QString& appSecret, const std::vector<Service>& services) {
    std::lock_guard lock(m_mutex);
    m_started = true;
    m_secret = appSecret;
    (void)services; // the local recorder offers both services; they are switched on by setServiceEnabled
}

void UsageReporter::setUserId(const QString& userId) {
    std::lock_guard lock(m_mutex);
    m_userId = userId;
}

void UsageReporter::setServiceEnabled(Service service, bool enabled) {
    std::lock_guard lock(m_mutex);
    (service == Service::CrashReports ? m_crashEnabled : m_usageEnabled) = enabled;
}

void UsageReporter::setAllowed(std::function<bool()> allowed) {
    std::lock_guard lock(m_mutex);
    m_allowed = std::move(allowed);
}

bool UsageReporter::isStarted() const {
    std::lock_guard lock(m_mutex);
    return m_started;
}

bool UsageReporter::isServiceEnabled(Service service) const {
    std::lock_guard lock(m_mutex);
    return service == Service::CrashReports ? m_crashEnabled : m_usageEnabled;
}

QString UsageReporter::userId() const {
    std::lock_guard lock(m_mutex);
    return m_userId;
}

// Answers only whether a secret is held; the class has no getter for its text.
bool UsageReporter::hasAppSecret() const {
    std::lock_guard lock(m_mutex);
    return !m_secret.isEmpty();
}

void UsageReporter::trackEvent(const QString& name, const QVariantMap& properties) {
    // Copied under the lock so that setAllowed() or reset() on another thread cannot replace the
    // function while it is being called. With no predicate set, nothing is recorded.
    std::function<bool()> allowed;
    {
        std::lock_guard lock(m_mutex);
        allowed = m_allowed;
    }
    // Asked outside the lock: the predicate reads settings, which may take their own lock.
    if (!allowed || !allowed())
        return;
    std::lock_guard lock(m_mutex);
    m_events.push_back({name, properties, Clock::shared().now()});
}

void UsageReporter::trackError(const QString& code, const QString& message) {
    trackEvent("Error", {{"Error", code}, {"Message", message}});
}

std::vector<UsageReporter::Event> UsageReporter::recordedEvents() const {
    std::lock_guard lock(m_mutex);
    return m_events;
}

void UsageReporter::clearRecordedEvents() {
    std::lock_guard lock(m_mutex);
    m_events.clear();
}

void UsageReporter::reset() {
    std::lock_guard lock(m_mutex);
    m_started = m_crashEnabled = m_usageEnabled = false;
    m_secret.clear();
    m_userId.clear();
    m_allowed = nullptr;
    m_events.clear();
}
