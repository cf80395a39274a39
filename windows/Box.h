#pragma once
// The widget's rounded, slightly translucent panel; a drag anywhere on it moves its borderless
// window.

#include "windows/WindowMover.h"

#include <QFrame>

class Box : public QFrame {
    Q_OBJECT
public:
    static constexpr qreal cornerRadius = 10;

    explicit Box(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    WindowMover m_mover;
};
