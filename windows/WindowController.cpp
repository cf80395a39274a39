/*
 * Builds the window lazily: window() calls the factory until it yields one and then reuses it,
 * while close() and contentViewController() work only with what is already loaded.
 */
#include "windows/WindowController.h"

#include <QMainWindow>

WindowController::WindowController(WindowFactory factory, QObject* parent)
    : QObject(parent)
    , m_factory(std::move(factory)) {}

// Defined where QWidget is a complete type, which unique_ptr needs to delete it.
WindowController::~WindowController() = default;

QWidget* WindowController::window() {
    if (!m_window && m_factory) {
        m_window = m_factory();
        // m_window is set by now, so slots can reach the content through the controller.
        if (m_window)
            emit windowDidLoad(this);
    }
    return m_window.get();
}

QWidget* WindowController::contentViewController() const {
    if (auto* main = qobject_cast<QMainWindow*>(m_window.get()))
        return main->centralWidget();
    return m_window.get();
}

void WindowController::showWindow() {
    if (QWidget* shown = window()) {
        // show() leaves a minimised window minimised; bringing it forward means restoring it.
        if (shown->isMinimized())
            shown->setWindowState(shown->windowState() & ~Qt::WindowMinimized);
        shown->show();
        shown->raise();
        shown->activateWindow();
    }
}

void WindowController::close() {
    if (m_window)
        m_window->close();
}
