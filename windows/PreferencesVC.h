#pragma once
// A plain container pane of the preferences window.

#include "windows/ViewController.h"

class PreferencesVC : public ViewController {
    Q_OBJECT
public:
    using ViewController::ViewController;
};
