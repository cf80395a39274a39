/*
 * Shows one pane at a time in a stack, driven by a tab bar above it. Tab clicks, the first added
 * pane and outside calls all go through one selection method, which records the pane's wanted
 * size, switches tab and stack, then sets the title and resizes the window. Panes, labels and tabs
 * are appended together, so one index finds all three. A flag marks tab changes made by the code
 * itself, so that they do not start a second selection.
 */
#include "windows/PreferencesViewController.h"

#include <QPropertyAnimation>
#include <QScreen>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace {
constexpr int tabsTopMargin = 10;
constexpr int tabsSpacing = 4;
} // namespace

PreferencesViewController::PreferencesViewController(QWidget* parent)
    : ViewController(parent) {
    setObjectName(QStringLiteral("PreferencesViewController"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, tabsTopMargin, 0, 0);
    layout->setSpacing(tabsSpacing);
    m_tabBar = new QTabBar(this);
    m_tabBar->setObjectName(QStringLiteral("tabView"));
    m_tabBar->setDocumentMode(true);
    m_tabBar->setExpanding(false);
    m_tabBar->setDrawBase(true);
    layout->addWidget(m_tabBar, 0, Qt::AlignHCenter);
    m_stack = new QStackedWidget(this);
    layout->addWidget(m_stack, 1);
    connect(m_tabBar, &QTabBar::currentChanged, this, [this](int index) {
        if (!m_selecting)
            selectTabViewItem(index);
    });
}

// Members are destroyed after this body, and QWidget deletes its remaining children later still.
// Without the explicit delete the retained resources could go while the panes still refer to them.
PreferencesViewController::~PreferencesViewController() {
    // The panes go before what they refer to.
    delete m_stack;
    m_stack = nullptr;
}

void PreferencesViewController::addTabViewItem(QWidget* pane, const QString& label) {
    m_items.append(pane);
    m_labels.append(label);
    m_stack->addWidget(pane);
    // The first tab added to an empty QTabBar becomes current and emits currentChanged; the flag
    // mutes that, and the explicit call below does the selecting.
    m_selecting = true;
    m_tabBar->addTab(label);
    m_selecting = false;
    if (m_items.size() == 1)
        selectTabViewItem(0);
}

int PreferencesViewController::count() const {
    return int(m_items.size());
}

QWidget* PreferencesViewController::tabViewItem(int index) const {
    // Null for an index out of range and also for a pane deleted elsewhere, since the QPointer
    // clears itself.
    return index >= 0 && index < m_items.size() ? m_items.at(index).data() : nullptr;
}

QWidget* PreferencesViewController::selectedTabViewItem() const {
    return m_stack->count() > 0 ? m_stack->currentWidget() : nullptr;
}

QString PreferencesViewController::label(const QWidget* item) const {
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        if (m_items.at(i) == item)
            return m_labels.at(i);
    }
    return {};
}

// With a tab bar asking for 420 by 30, content of 300 by 400 gives 460 by 444: the width leaves 40
// beyond the tabs, the height adds 10 + 30 + 4.
QSize PreferencesViewController::windowSizeFor(const QSize& contentSize) const {
    const int chrome = tabsTopMargin + m_tabBar->sizeHint().height() + tabsSpacing;
    return {std::max(contentSize.width(), m_tabBar->sizeHint().width() + 40), contentSize.height() + chrome};
}

void PreferencesViewController::selectTabViewItem(int index) {
    QWidget* item = tabViewItem(index);
    if (!item)
        return;
    // Must come before the did-select step, which looks up the size recorded here and leaves the
    // window's size alone if there is none.
    tabViewWillSelectTabViewItem(item);
    m_selecting = true;
    m_tabBar->setCurrentIndex(index);
    m_selecting = false;
    // Hidden panes must not hold the window at their size: only the selected one counts.
    for (const QPointer<QWidget>& pane : std::as_const(m_items)) {
        if (pane)
            pane->setSizePolicy(pane == item ? QSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred)
                                             : QSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored));
    }
    m_stack->setCurrentWidget(item);
    tabViewDidSelectTabViewItem(item);
}

void PreferencesViewController::tabViewWillSelectTabViewItem(QWidget* item) {
    if (!item)
        return;
    // A pane's size is the size its layout asks for.
    m_tabViewSizes.insert(
        item, item->sizeHint().expandedTo(item->minimumSizeHint()).expandedTo(item->minimumSize()));
}

void PreferencesViewController::tabViewDidSelectTabViewItem(QWidget* item) {
    if (!item)
        return;
    setWindowTitle(label(item));
    const auto found = m_tabViewSizes.constFind(item);
    if (found == m_tabViewSizes.constEnd())
        return;
    const QSize target = windowSizeFor(*found);
    if (!isVisible()) {
        resize(target);
        return;
    }
    // Resizing keeps the window's position, that is its top-left corner: the top edge stays.
    if (m_animation)
        m_animation->stop();
    m_animation = new QPropertyAnimation(this, "size", this);
    m_animation->setDuration(150);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    // Starting from the present size lets a tab change in the middle of a resize carry on from
    // there without a jump.
    m_animation->setStartValue(size());
    m_animation->setEndValue(target);
    m_animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void PreferencesViewController::viewWillAppear() {
    ViewController::viewWillAppear();
    // The selected pane's recorded size; a window with no recorded pane opens at 500 by 500.
    QWidget* selected = selectedTabViewItem();
    const auto found = selected ? m_tabViewSizes.constFind(selected) : m_tabViewSizes.constEnd();
    resize(found != m_tabViewSizes.constEnd() ? windowSizeFor(*found) : QSize(defaultSide, defaultSide));
    setWindowTitle(selected ? label(selected) : QString());
    // Opened the first time in the middle of the screen; afterwards where the user left it.
    if (!m_placed && isWindow()) {
        // Only a top-level window is moved, and only after the resize above, because centring
        // needs the final size: a 500 by 500 window on a 1920 by 1080 area at the origin goes to
        // (709, 289).
        m_placed = true;
        if (const QScreen* shownOn = screen())
            move(shownOn->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    }
}
