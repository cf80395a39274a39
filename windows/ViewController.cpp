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
    viewDidAppear();
}

void ViewController::hideEvent(QHideEvent* event) {
    if (!event->spontaneous())
        viewWillDisappear();
    QWidget::hideEvent(event);
    if (!event->spontaneous())
        viewDidDisappear();
}
