#pragma once
// The application's top-level window class: a main window with its own menu bar.

#include <QMainWindow>

class Window : public QMainWindow {
    Q_OBJECT
public:
    explicit Window(QWidget* parent = nullptr);
};
