#include "windows/FlippedView.h"

#include <QImage>
#include <QLabel>
#include <gtest/gtest.h>

namespace {

// Laid over coloured content, the view lets it show through wherever its children do not draw.
TEST(FlippedViewTest, IsSeeThroughAndKeepsItsChildren) {
    QWidget parent;
    parent.resize(120, 80);
    parent.setObjectName("parent");
    parent.setStyleSheet("#parent { background: rgb(252, 97, 103); }");
    auto* view = new FlippedView(&parent);
    view->setGeometry(0, 0, 120, 80);
    auto* child = new QLabel(view);
    child->setGeometry(0, 0, 20, 20);
    child->setStyleSheet("background: rgb(21, 126, 251);");
    parent.show();

    const QImage image = parent.grab().toImage();
    EXPECT_EQ(QColor(image.pixel(100, 60)), QColor(252, 97, 103));
    EXPECT_EQ(QColor(image.pixel(5, 5)), QColor(21, 126, 251));
}

} // namespace
