/*
 * Slides between pages that share one parent by moving them sideways. showPage opens an animation
 * group and changes the current index inside it; setCurrentIndex then has transitionPage move both
 * pages, and the end of the slide hides the old page. Hidden pages wait one width to the left,
 * where the next slide starts. m_slides counts the slides under way and holds back the layout
 * until none is left.
 */
#include "windows/PageController.h"

#include "foundation/AnimationGroup.h"

#include <QResizeEvent>

namespace {

// Moves a view's content to `originX` (see the header), through the running group if there is one.
void setBoundsOriginX(QWidget* view, int originX) {
    const QPoint target(-originX, view->y());
    if (AnimationGroup* group = AnimationGroup::current())
        group->animate(view, "pos", target);
    else
        view->move(target);
}

void callStartAnimation(QWidget* page) {
    if (auto* controller = qobject_cast<ViewController*>(page))
        controller->startAnimation();
}

void callCompleteAnimation(QWidget* page) {
    if (auto* controller = qobject_cast<ViewController*>(page))
        controller->completeAnimation();
}

} // namespace

PageController::PageController(QWidget* parent)
    : ViewController(parent) {
    setObjectName(QStringLiteral("PageController"));
}

QWidget* PageController::page(qint64 index) const {
    if (index < 0 || index >= m_viewControllers.size())
        return nullptr;
    return m_viewControllers.at(index);
}

void PageController::viewDidLoad() {
    addPages();
}

void PageController::viewWillAppear() {
    showCurrentPage();
}

void PageController::setCurrentIndex(qint64 index) {
    if (index == m_currentIndex)
        return;
    const qint64 previous = m_currentIndex;
    m_oldIndex = previous;
    m_currentIndex = index;
    // An index outside the pages is stored all the same, but the transition runs only if both
    // pages exist.
    QWidget* from = page(previous);
    QWidget* to = page(index);
    if (from && to)
        transitionPage(from, to);
}

void PageController::transitionPage(QWidget* from, QWidget* to) {
    // With w = 800 the incoming page runs from x = -800, where it was parked, to 0, and the
    // outgoing one from 0 to 800.
    const int w = to->width();
    to->show();
    setBoundsOriginX(to, 0);
    // Slides in from the left and out to the right, whichever index is larger.
    setBoundsOriginX(from, -w);
}

void PageController::showCurrentPage() {
    if (QWidget* current = page(m_currentIndex)) {
        current->move(0, current->y());
        current->show();
    }
}

QSize PageController::minimumSizeHint() const {
    // An invalid hint of -1 by -1 counts as 0 by 0; pages of 400 by 300 and 500 by 200 then ask
    // for 500 by 300.
    QSize size = ViewController::minimumSizeHint().expandedTo(QSize(0, 0));
    for (const QWidget* view : m_viewControllers)
        size = size.expandedTo(view->minimumSizeHint());
    return size;
}

void PageController::addPages() {
    for (QWidget* view : m_viewControllers) {
        view->setParent(this);
        // The size comes first, since the move to the left uses the page's new width.
        view->setGeometry(rect());
        view->move(-view->width(), view->y());
        view->hide();
    }
}

void PageController::hidePage(qint64 index) {
    if (QWidget* view = page(index)) {
        view->hide();
        view->move(-view->width(), view->y());
    }
}

void PageController::showPage(qint64 index, std::function<void()> completion) {
    // Sliding to the page already in front, or to none, would hide the visible page.
    if (index == m_currentIndex || !page(index)) {
        if (completion)
            completion();
        return;
    }
    ++m_slides;
    AnimationGroup::run(
        slideDurationMs, AnimationGroup::Timing::EaseInEaseOut,
        [this, index](AnimationGroup& group) {
            group.setDuration(slideDurationMs);
            // setBoundsOriginX animates only while a group is current, so the index has to change
            // in this block.
            setCurrentIndex(index);
            if (QWidget* incoming = page(m_currentIndex))
                callStartAnimation(incoming);
        },
        [self = QPointer<PageController>(this), completion = std::move(completion)] {
            // The container may be gone before the slide ends; the caller's completion is then
            // dropped too.
            if (!self)
                return;
            // Counted down before the test below, so that the last slide to end applies the
            // layout.
            --self->m_slides;
            if (QWidget* incoming = self->page(self->m_currentIndex))
                callCompleteAnimation(incoming);
            self->hidePage(self->m_oldIndex);
            if (!self->isSliding())
                self->layOutPages();
            if (completion)
                completion();
        });
}

void PageController::resizeEvent(QResizeEvent* event) {
    ViewController::resizeEvent(event);
    // A resize during a slide is applied when the slide ends.
    if (!isSliding())
        layOutPages();
}

void PageController::layOutPages() {
    for (qint64 i = 0; i < m_viewControllers.size(); ++i) {
        QWidget* view = m_viewControllers.at(i);
        // Pages that addPages has not yet adopted are left alone.
        if (view->parentWidget() != this)
            continue;
        view->resize(size());
        view->move(i == m_currentIndex ? 0 : -view->width(), 0);
    }
}
