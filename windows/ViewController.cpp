/*
 * Turns Qt's show and hide events into a single load step and paired appear and disappear steps
 * for subclasses.
 */
#include "windows/ViewController.h"

#include <QHideEvent>
#include <QShowEvent>

ViewController::ViewController(QWidget* parent)
    : QWidget(parent) {}

void ViewController::loadViewIfNeeded() {
    if (m_isViewLoaded)
        return;
    // Set before the call, so a viewDidLoad that comes back here does not load twice.
    m_isViewLoaded = true;
    viewDidLoad();
}

void ViewController::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, as on minimising and restoring, and do not
    // count as appearing.
    if (event->spontaneous())
        return;
    loadViewIfNeeded();
    if (m_isAppeared)
        return;
    m_isAppeared = true;
    viewWillAppear();
    viewDidAppear();
}

void ViewController::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (event->spontaneous() || !m_isAppeared)
        return;
    m_isAppeared = false;
    viewWillDisappear();
    viewDidDisappear();
}
