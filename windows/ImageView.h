#pragma once
// An image that takes the colour of the text around it (for one-colour symbols), and moves its
// borderless window when dragged.

#include "windows/WindowMover.h"

#include <QIcon>
#include <QWidget>

class ImageView : public QWidget {
    Q_OBJECT
public:
    explicit ImageView(QWidget* parent = nullptr);

    void setImage(const QIcon& image);
    QIcon image() const { return m_image; }
    QSize sizeHint() const override { return {22, 22}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QIcon m_image;
    WindowMover m_mover;
};
