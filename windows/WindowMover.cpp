/*
 * A left press either hands the drag to the window system or stores a grab offset; move() and
 * release() act only while that offset is set.
 */
#include "windows/WindowMover.h"

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

bool WindowMover::press(QWidget* view, QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return false;
    QWidget* window = view->window();
    QWindow* handle = window->windowHandle();
    if (handle && handle->startSystemMove()) {
        m_grabOffset.reset();
        return true;
    }
    // A press at (110, 70) on a window at (100, 50) stores (10, 20); a pointer at (210, 120) then
    // puts the window at (200, 100).
    m_grabOffset = event->globalPosition().toPoint() - window->pos();
    return true;
}

bool WindowMover::move(QWidget* view, QMouseEvent* event) {
    if (!m_grabOffset || !(event->buttons() & Qt::LeftButton))
        return false;
    view->window()->move(event->globalPosition().toPoint() - *m_grabOffset);
    return true;
}

bool WindowMover::release(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_grabOffset)
        return false;
    m_grabOffset.reset();
    return true;
}
