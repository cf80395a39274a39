#pragma once
// Stands in, under its identifier, for a main-window page that is not built yet.

#include "windows/ViewController.h"

class PlaceholderPage : public ViewController {
    Q_OBJECT
public:
    explicit PlaceholderPage(const QString& identifier, QWidget* parent = nullptr);
    QString identifier() const { return objectName(); }
};
