#pragma once
// Base of the main window's pages and containers: a widget with a load step run once before it is
// first used, appear steps each time it is shown and disappear steps each time it is hidden, and
// the two hooks a page controller calls around each slide.

#include <QWidget>

class ViewController : public QWidget {
    Q_OBJECT
public:
    explicit ViewController(QWidget* parent = nullptr);

    // Runs viewDidLoad the first time it is called.
    void loadViewIfNeeded();
    bool isViewLoaded() const { return m_isViewLoaded; }

    // Called on the incoming page as its slide starts and once it has finished.
    virtual void startAnimation() {}
    virtual void completeAnimation() {}

protected:
    virtual void viewDidLoad() {}
    virtual void viewWillAppear() {}
    virtual void viewDidAppear() {}
    // Each time a loaded view is hidden.
    virtual void viewWillDisappear() {}
    virtual void viewDidDisappear() {}
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool m_isViewLoaded = false;
    // Appear and disappear come in pairs, whatever order Qt's show and hide events arrive in.
    bool m_isAppeared = false;
};
