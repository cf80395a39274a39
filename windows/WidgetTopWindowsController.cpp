/*
 * Applies the base setup first, then lets the window receive pointer input.
 */
#include "windows/WidgetTopWindowsController.h"

#include <QWidget>

void WidgetTopWindowsController::configureWindow(QWidget* window) {
    TopWindowController::configureWindow(window);
    window->setWindowFlag(Qt::WindowTransparentForInput, false);
}
