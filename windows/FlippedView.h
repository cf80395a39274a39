#pragma once
// A transparent container with its origin at the top left, for content laid over other views.

#include <QWidget>

class FlippedView : public QWidget {
    Q_OBJECT
public:
    explicit FlippedView(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
