#pragma once
// Opens the desktop widget while both the widget and battery-usage logging are on, and closes it
// otherwise, following both settings. Main thread only.

#include <functional>

class PreferencesManager;

class WidgetManager {
public:
    WidgetManager(PreferencesManager& pref, std::function<void()> showWidget,
                  std::function<void()> closeWidget);
    ~WidgetManager();
    WidgetManager(const WidgetManager&) = delete;
    WidgetManager& operator=(const WidgetManager&) = delete;

    void start();
    void stop();
    void updateWidget();
    // Whether the settings ask for the widget.
    bool shouldShowWidget() const;

private:
    PreferencesManager& m_pref;
    std::function<void()> m_showWidget;
    std::function<void()> m_closeWidget;
    bool m_isStarted = false;
};
