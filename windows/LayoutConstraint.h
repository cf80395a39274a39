#pragma once
// The width of one view as an animatable value: pages keep a bar's target width here and either
// set it at once or hand the "constant" property to an animation group.

#include <QObject>
#include <QPointer>
#include <QWidget>

class LayoutConstraint : public QObject {
    Q_OBJECT
    Q_PROPERTY(int constant READ constant WRITE setConstant)
public:
    explicit LayoutConstraint(QWidget* view, QObject* parent = nullptr);

    int constant() const { return m_constant; }
    // The view takes this width; a negative constant draws nothing.
    void setConstant(int constant);

private:
    QPointer<QWidget> m_view;
    int m_constant = 0;
};
