#include "windows/ViewController.h"

#include <QHideEvent>
#include <QShowEvent>

ViewController::ViewController(QWidget* parent)
    : QWidget(parent) {}

void ViewController::loadViewIfNeeded() {
    if (m_isViewLoaded)
        return;
    m_isViewLoaded = true;
    viewDidLoad();
}

void ViewController::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    loadViewIfNeeded();
    viewWillAppear();
}

void ViewController::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // A minimised window keeps its pages in place; only a page or window really hidden leaves.
    if (event->spontaneous() || !m_isViewLoaded)
        return;
    viewWillDisappear();
}
