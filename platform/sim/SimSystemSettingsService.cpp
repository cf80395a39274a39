/*
 * Answers settings calls from plain members that a test scripts through the setters, and counts
 * the pages opened and the toggles asked for so that they can be read back. Each method takes the
 * one mutex for its whole body, so threads may mix scripting and reading. No method here calls
 * another of the class while it holds the lock, which std::mutex requires because it is not
 * recursive.
 */
#include "platform/sim/SimSystemSettingsService.h"

bool SimSystemSettingsService::hasReduceTransparency() const {
    std::lock_guard lock(m_mutex);
    return m_has;
}

// A missing setting gives nullopt even when an output is scripted. A scripted output wins over the
// stored value, so it may disagree with m_on.
std::optional<QByteArray> SimSystemSettingsService::readReduceTransparencyOutput() {
    std::lock_guard lock(m_mutex);
    if (!m_has)
        return std::nullopt;
    if (m_output)
        return m_output;
    return QByteArray(m_on ? "1\n" : "0\n");
}

bool SimSystemSettingsService::toggleReduceTransparency() {
    std::lock_guard lock(m_mutex);
    // Counted before the checks, so refused toggles count too: two calls with m_toggleFails set
    // leave toggles() at 2 and m_on as it was.
    ++m_toggles;
    if (!m_has || m_toggleFails)
        return false;
    m_on = !m_on;
    return true;
}

void SimSystemSettingsService::setHasReduceTransparency(bool has) {
    std::lock_guard lock(m_mutex);
    m_has = has;
}

void SimSystemSettingsService::setReduceTransparency(bool on) {
    std::lock_guard lock(m_mutex);
    m_on = on;
}

bool SimSystemSettingsService::reduceTransparency() const {
    std::lock_guard lock(m_mutex);
    return m_on;
}

void SimSystemSettingsService::setToolOutput(std::optional<QByteArray> output) {
    std::lock_guard lock(m_mutex);
    m_output = std::move(output);
}

void SimSystemSettingsService::setToggleFails(bool fails) {
    std::lock_guard lock(m_mutex);
    m_toggleFails = fails;
}

int SimSystemSettingsService::toggles() const {
    std::lock_guard lock(m_mutex);
    return m_toggles;
}

bool SimSystemSettingsService::openPowerSettings() {
    std::lock_guard lock(m_mutex);
    if (!m_hasPower)
        return false;
    // Only a page that exists is counted; a refused request leaves no trace.
    ++m_powerOpened;
    return true;
}

int SimSystemSettingsService::powerSettingsOpened() const {
    std::lock_guard lock(m_mutex);
    return m_powerOpened;
}

void SimSystemSettingsService::setHasPowerSettings(bool has) {
    std::lock_guard lock(m_mutex);
    m_hasPower = has;
}

bool SimSystemSettingsService::openNotificationSettings() {
    std::lock_guard lock(m_mutex);
    ++m_notificationsOpened;
    return true;
}

int SimSystemSettingsService::notificationSettingsOpened() const {
    std::lock_guard lock(m_mutex);
    return m_notificationsOpened;
}

bool SimSystemSettingsService::openAccessibilitySettings() {
    std::lock_guard lock(m_mutex);
    ++m_accessibilityOpened;
    return true;
}

int SimSystemSettingsService::accessibilitySettingsOpened() const {
    std::lock_guard lock(m_mutex);
    return m_accessibilityOpened;
}
