/*
 * Turns two boolean settings into calls of one of two callbacks, show or close. Starting registers
 * one observer per setting and applies the current state at once; each later change runs the same
 * evaluation again.
 */
#include "statusbar/WidgetManager.h"

#include "app/PreferencesManager.h"

WidgetManager::WidgetManager(PreferencesManager& pref, std::function<void()> showWidget,
                             std::function<void()> closeWidget)
    : m_pref(pref)
    , m_showWidget(std::move(showWidget))
    , m_closeWidget(std::move(closeWidget)) {}

WidgetManager::~WidgetManager() {
    if (m_isStarted)
        m_pref.removeObservers(this);
}

void WidgetManager::start() {
    if (m_isStarted)
        return;
    m_isStarted = true;
    for (const char* keyPath : {PreferencesManager::KeyPath::isShowWidget,
                                PreferencesManager::KeyPath::isEnableBatteryUsageLogging})
        m_pref.addKeyPathObserver(this, QString::fromLatin1(keyPath), [this] { updateWidget(); });
    updateWidget();
}

void WidgetManager::stop() {
    // Observers go first, so a later setting change cannot reopen the widget; the close callback
    // then runs even if start was never called.
    if (m_isStarted) {
        m_isStarted = false;
        m_pref.removeObservers(this);
    }
    if (m_closeWidget)
        m_closeWidget();
}

bool WidgetManager::shouldShowWidget() const {
    return m_pref.isShowWidget() && m_pref.isEnableBatteryUsageLogging();
}

void WidgetManager::updateWidget() {
    if (shouldShowWidget()) {
        if (m_showWidget)
            m_showWidget();
    } else if (m_closeWidget) {
        m_closeWidget();
    }
}
