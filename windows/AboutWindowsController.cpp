#include "windows/AboutWindowsController.h"

#include "windows/AboutViewController.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

AboutWindowsController::AboutWindowsController(WindowFactory factory, QObject* parent)
    : WindowController(std::move(factory), parent) {
    connect(this, &WindowController::windowDidLoad, this, [this] { didLoadWindow(); });
}

void AboutWindowsController::didLoadWindow() {
    if (auto* content = qobject_cast<AboutViewController*>(contentViewController())) {
        content->setMovableByWindowBackground(true);
        // Its labels are filled when it loads, and the window is centred at its final size.
        content->loadViewIfNeeded();
    }
    center();
}

void AboutWindowsController::center() {
    QWidget* shown = window();
    QScreen* screen = shown->screen() ? shown->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    shown->adjustSize();
    shown->setFixedSize(shown->size());
    // The content is centred; the window manager's frame, unknown before it is shown, goes round it.
    QRect content(QPoint(), shown->size());
    content.moveCenter(screen->availableGeometry().center());
    shown->setGeometry(content);
}
