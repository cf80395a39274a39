/*
 * Slides chart pages vertically and puts the last page in place of blocked ones. A set of blocked
 * indices redirects single requests, while a flag for the whole content refuses them all. The
 * block methods call the base class's showPage directly, because the override would refuse or
 * redirect their own switches. Hidden pages wait one height below the container, and the current
 * one sits at y = 0.
 */
#include "windows/ChartPageController.h"

#include "foundation/AnimationGroup.h"

namespace {

// Moves a view's content to `originY` (see the header), through the running group if there is one.
void setBoundsOriginY(QWidget* view, int originY) {
    const QPoint target(view->x(), originY);
    if (AnimationGroup* group = AnimationGroup::current())
        group->animate(view, "pos", target);
    else
        view->move(target);
}

} // namespace

ChartPageController::ChartPageController(QWidget* parent)
    : PageController(parent) {
    setObjectName(QStringLiteral("ChartPageController"));
}

void ChartPageController::showPage(qint64 index, std::function<void()> completion) {
    if (m_isBlockContent) {
        if (completion)
            completion();
        return;
    }
    if (m_blockedContents.contains(index))
        index = lastIndex();
    PageController::showPage(index, std::move(completion));
}

void ChartPageController::blockPage(qint64 index) {
    m_blockedContents.insert(index);
    if (index == currentIndex()) {
        m_blockedIndex = index;
        PageController::showPage(lastIndex());
    }
}

void ChartPageController::unblockPages(qint64 index) {
    // Tested before the set is cleared, since the test reads it.
    if (currentIndex() == lastIndex() && m_blockedContents.contains(index))
        PageController::showPage(index);
    m_blockedContents.clear();
}

void ChartPageController::setBlockContent(bool flag, std::function<void()> completion) {
    // A repeated block must stop here: the current page is by then the last one, and storing it
    // below would lose the page to return to.
    if (flag == m_isBlockContent) {
        if (completion)
            completion();
        return;
    }
    m_isBlockContent = flag;
    if (flag) {
        m_blockedIndex = currentIndex();
        PageController::showPage(lastIndex(), std::move(completion));
    } else {
        // The page left may have been blocked meanwhile. With four pages, blocking the content on
        // page 1 and then page 1 itself makes lifting the content block show page 3.
        const qint64 target = m_blockedContents.contains(m_blockedIndex) ? lastIndex() : m_blockedIndex;
        PageController::showPage(target, std::move(completion));
    }
}

void ChartPageController::transitionPage(QWidget* from, QWidget* to) {
    const int h = to->height();
    to->show();
    setBoundsOriginY(to, 0);
    setBoundsOriginY(from, -h);
}

void ChartPageController::showCurrentPage() {
    if (QWidget* current = page(currentIndex())) {
        current->move(current->x(), 0);
        current->show();
    }
}

void ChartPageController::addPages() {
    for (QWidget* view : viewControllers()) {
        view->setParent(this);
        view->setGeometry(rect());
        // Moved after the resize, so that height() is already the container's.
        view->move(view->x(), view->height());
        view->hide();
    }
}

void ChartPageController::hidePage(qint64 index) {
    if (QWidget* view = page(index)) {
        view->hide();
        view->move(view->x(), view->height());
    }
}

void ChartPageController::layOutPages() {
    const QList<QWidget*>& pages = viewControllers();
    for (qint64 i = 0; i < pages.size(); ++i) {
        QWidget* view = pages.at(i);
        if (view->parentWidget() != this)
            continue;
        view->resize(size());
        view->move(0, i == currentIndex() ? 0 : view->height());
    }
}
