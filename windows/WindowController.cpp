#include "windows/WindowController.h"

#include "windows/Window.h"

WindowController::WindowController(WindowFactory factory, QObject* parent)
    : QObject(parent)
    , m_factory(std::move(factory)) {}

WindowController::~WindowController() = default;

Window* WindowController::window() {
    if (!m_window && m_factory) {
        m_window = m_factory();
        if (m_window)
            emit windowDidLoad(this);
    }
    return m_window.get();
}

QWidget* WindowController::contentViewController() const {
    return m_window ? m_window->centralWidget() : nullptr;
}

void WindowController::showWindow() {
    if (Window* shown = window()) {
        shown->show();
        shown->raise();
        shown->activateWindow();
    }
}

void WindowController::close() {
    if (m_window)
        m_window->close();
}
