#pragma once
// A round mark filled with its colour, green until told otherwise.

#include <QColor>
#include <QWidget>

class CircleView : public QWidget {
    Q_OBJECT
public:
    explicit CircleView(QWidget* parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color{83, 215, 105};
};
