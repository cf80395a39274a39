/*
 * Stores the constant as given but clamps the view's width: -5 stays -5, the width becomes 0.
 */
#include "windows/LayoutConstraint.h"

#include <algorithm>

LayoutConstraint::LayoutConstraint(QWidget* view, QObject* parent)
    : QObject(parent)
    , m_view(view) {
    setConstant(0);
}

void LayoutConstraint::setConstant(int constant) {
    m_constant = constant;
    if (m_view)
        m_view->setFixedWidth(std::max(0, constant));
}
