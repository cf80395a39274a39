#pragma once
// A container that holds every page as a child and shows one at a time, sliding the next one in.
// A page's "bounds origin" is its content offset: origin x = w puts the content just off the left
// edge (the page widget sits at x = -w), origin x = -w just off the right edge (x = +w).

#include "windows/ViewController.h"

#include <QList>
#include <functional>

class PageController : public ViewController {
    Q_OBJECT
public:
    static constexpr int slideDurationMs = 300;

    explicit PageController(QWidget* parent = nullptr);

    // Set by the owner before the container loads; the pages are taken over as children.
    void setViewControllers(const QList<QWidget*>& pages) { m_viewControllers = pages; }
    const QList<QWidget*>& viewControllers() const { return m_viewControllers; }
    QWidget* page(qint64 index) const;

    qint64 currentIndex() const { return m_currentIndex; }
    qint64 oldIndex() const { return m_oldIndex; }
    // A different value remembers the old one and starts the transition between the two pages.
    void setCurrentIndex(qint64 index);

    // Slides to the page at `index`; `completion` runs once the slide has finished. The current
    // index, or one outside the pages, runs only the completion.
    virtual void showPage(qint64 index, std::function<void()> completion = {});
    bool isSliding() const { return m_slides > 0; }

protected:
    virtual void transitionPage(QWidget* from, QWidget* to);
    virtual void showCurrentPage();
    virtual void addPages();
    virtual void hidePage(qint64 index);

    void viewDidLoad() override;
    void viewWillAppear() override;
    void resizeEvent(QResizeEvent* event) override;

public:
    // The pages sit outside any layout; the largest of their minimum sizes keeps each one whole.
    QSize minimumSizeHint() const override;

protected:
    // Every page at the container's size, the current one in view and the others off the left edge.
    virtual void layOutPages();

private:
    QList<QWidget*> m_viewControllers;
    qint64 m_currentIndex = 0;
    qint64 m_oldIndex = 0;
    int m_slides = 0;
};
