#pragma once
// Told by the main window which page is showing, by its screen code (0 to 5).

class MainViewControllerDelegate {
public:
    virtual ~MainViewControllerDelegate() = default;
    virtual void selectMenuItem(int code) = 0;
};
