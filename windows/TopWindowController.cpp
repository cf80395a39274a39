/*
 * Turns a loaded window into a see-through overlay that takes no input. The flags and attributes
 * are set when the window loads, the X11 hints just before each show.
 */
#include "windows/TopWindowController.h"

#include "platform/linux/X11OverlayHints.h"

#include <QWidget>
#include <QWindow>

TopWindowController::TopWindowController(WindowFactory factory, QObject* parent)
    : WindowController(std::move(factory), parent) {
    // Connecting through a lambda leaves the choice of configureWindow to the moment of loading,
    // so a subclass's override is the one that runs.
    connect(this, &WindowController::windowDidLoad, this,
            [this](WindowController* controller) { configureWindow(controller->window()); });
}

void TopWindowController::configureWindow(QWidget* window) {
    window->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput);
    window->setAttribute(Qt::WA_TranslucentBackground);
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    window->setAttribute(Qt::WA_NoSystemBackground);
    window->setAutoFillBackground(false);
    window->setWindowOpacity(1.0);
}

void TopWindowController::showWindow() {
    QWidget* shown = window();
    if (!shown)
        return;
    // Asking for the id creates the native window; before the first show windowHandle() could
    // otherwise be null, leaving the hints nothing to act on.
    shown->winId();
    X11OverlayHints::apply(shown->windowHandle());
    shown->show();
    shown->raise();
}
