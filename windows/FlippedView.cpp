/*
 * Sets up a widget that paints no background of its own.
 */
#include "windows/FlippedView.h"

FlippedView::FlippedView(QWidget* parent)
    : QWidget(parent) {
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
}
