#include "windows/ToggleButton.h"

#include <QKeyEvent>
#include <QMouseEvent>

ToggleButton::ToggleButton(const QString& text, QWidget* parent)
    : QPushButton(text, parent) {
    setCheckable(true);
}

void ToggleButton::mousePressEvent(QMouseEvent* event) {
    if (!acceptsPress()) {
        event->accept();
        return;
    }
    QPushButton::mousePressEvent(event);
}

void ToggleButton::keyPressEvent(QKeyEvent* event) {
    // The keyboard presses the button as the mouse does, so it is refused the same way.
    const bool presses = event->key() == Qt::Key_Space || event->key() == Qt::Key_Select;
    if (presses && !acceptsPress()) {
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}
