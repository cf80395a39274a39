#pragma once
// The About window's controller: once the window has loaded it can be dragged by its background
// and stands centred on the screen.

#include "windows/WindowController.h"

class AboutWindowsController : public WindowController {
    Q_OBJECT
public:
    explicit AboutWindowsController(WindowFactory factory, QObject* parent = nullptr);

private:
    void didLoadWindow();
    void center();
};
