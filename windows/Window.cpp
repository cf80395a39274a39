/*
 * Builds an empty main window, handing the optional parent to QMainWindow.
 */
#include "windows/Window.h"

Window::Window(QWidget* parent)
    : QMainWindow(parent) {}
