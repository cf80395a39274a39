#pragma once
// A transparent container with its origin at the top left, for content laid over other views.
// Qt widgets already count from the top left; transparency means drawing no background at all:
// clearing with a copy operation would punch through the parent's drawing in the shared backing
// store instead of showing it.

#include <QWidget>

class FlippedView : public QWidget {
    Q_OBJECT
public:
    explicit FlippedView(QWidget* parent = nullptr);
};
