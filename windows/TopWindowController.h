#pragma once
// The controller of a transparent, click-through window that floats above normal windows on
// every workspace, out of the taskbar and the window switcher, and never takes the focus.

#include "windows/WindowController.h"

class TopWindowController : public WindowController {
    Q_OBJECT
public:
    explicit TopWindowController(WindowFactory factory, QObject* parent = nullptr);

    // Shows the window and brings it to the front without activating it.
    void showWindow() override;

protected:
    // Sets the window up once it has loaded; subclasses add to it.
    virtual void configureWindow(QWidget* window);
};
