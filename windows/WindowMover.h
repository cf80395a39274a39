#pragma once
// Moves a borderless window by a drag that starts on one of its views: through the window
// manager where it offers an interactive move, otherwise by following the pointer.

#include <QPoint>
#include <optional>

class QMouseEvent;
class QWidget;

class WindowMover {
public:
    // Each answers whether it took the event.
    bool press(QWidget* view, QMouseEvent* event);
    bool move(QWidget* view, QMouseEvent* event);
    bool release(QMouseEvent* event);

private:
    // Pointer position minus window position at the press, while following the pointer.
    std::optional<QPoint> m_grabOffset;
};
