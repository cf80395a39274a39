#pragma once
// The desktop widget's window controller: an overlay window that takes clicks and drags.

#include "windows/TopWindowController.h"

class WidgetTopWindowsController : public TopWindowController {
    Q_OBJECT
public:
    using TopWindowController::TopWindowController;

protected:
    void configureWindow(QWidget* window) override;
};
