/*
 * Builds the sidebar table and the page area from one menu list and keeps the two in step. A
 * selection change first animates the old and new cells; when that ends, finishRowChange shows the
 * page, and its completion stores the new row and tells the delegate. m_isAnimationRun stays set
 * through this whole chain and blocks other row changes. A battery-usage command that arrives
 * meanwhile is remembered and replayed at the end.
 */
#include "windows/MainViewController.h"

#include "foundation/AnimationGroup.h"
#include "foundation/Localization.h"
#include "foundation/PropertyList.h"
#include "statusbar/MenuTableCellView.h"
#include "windows/EnergyVC.h"
#include "windows/MainViewControllerDelegate.h"
#include "windows/PageController.h"
#include "windows/ScreensStoryboard.h"
#include "windows/TableView.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

QIcon imageNamed(const QString& name) {
    return QIcon(QStringLiteral(":/images/%1.svg").arg(name));
}

} // namespace

QString MainViewController::defaultMenuListPath() {
    return QStringLiteral(":/MenuList.plist");
}

QList<MainViewController::MenuEntry> MainViewController::readMenuList(const QString& path) {
    const std::optional<QVariant> root = PropertyList::readFile(path);
    // An unreadable file and an empty array both end as an empty list, which gives a menu without
    // rows.
    if (!root || root->typeId() != QMetaType::QVariantList)
        return {};
    QList<MenuEntry> entries;
    for (const QVariant& element : root->toList()) {
        if (element.typeId() != QMetaType::QVariantMap)
            return {};
        MenuEntry entry;
        const QVariantMap map = element.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            if (it->typeId() != QMetaType::QString)
                return {};
            entry.insert(it.key(), it->toString());
        }
        entries.append(entry);
    }
    return entries;
}

MainViewController::MainViewController(const QString& menuListPath, ScreensStoryboard* storyboard,
                                       QWidget* parent)
    : ViewController(parent)
    , m_menuList(readMenuList(menuListPath))
    , m_storyboard(storyboard ? storyboard : &ScreensStoryboard::shared()) {
    setObjectName(QStringLiteral("MainViewController"));

    auto* menuArea = new QWidget(this);
    menuArea->setObjectName(QStringLiteral("menuArea"));
    menuArea->setFixedWidth(menuWidth);
    // The sidebar's own shade of the palette, so that it follows a dark palette too.
    menuArea->setAutoFillBackground(true);
    menuArea->setBackgroundRole(QPalette::AlternateBase);
    m_menuArea = menuArea;
    auto* menuColumn = new QVBoxLayout(menuArea);
    menuColumn->setContentsMargins(0, 24, 0, 12);
    m_menuTableView = new TableView(menuArea);
    m_menuTableView->setObjectName(QStringLiteral("menuTableView"));
    m_menuTableView->setStyleSheet(
        QStringLiteral("QTableWidget { background: transparent; } QTableWidget::item:selected { background: "
                       "transparent; }"));
    m_menuTableView->setShouldSelectRow([this](int row) { return shouldSelectRow(row); });
    menuColumn->addWidget(m_menuTableView);

    m_pageController = new PageController(this);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(menuArea);
    layout->addWidget(m_pageController, 1);

    // Reads m_menuList and m_storyboard, so both must be set by now; the pages are handed over
    // before the page controller loads its view.
    prepareForSegue(QStringLiteral("PageController"), m_pageController);
    m_pageController->loadViewIfNeeded();

    reloadData();
    // Row 0 matches the initial m_selectedRowIndex. It is selected before the signal is connected,
    // so construction starts no animation and makes no delegate call.
    m_menuTableView->selectRowIndex(0);
    connect(m_menuTableView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { tableViewSelectionDidChange(); });
}

MainViewController::~MainViewController() = default;

void MainViewController::prepareForSegue(const QString& identifier, QWidget* destination) {
    if (identifier != QLatin1String("PageController"))
        return;
    // A destination of another type leaves m_pageController null, which finishRowChange and
    // switchEnergyPageToBatteryUsage check for.
    m_pageController = qobject_cast<PageController*>(destination);
    if (!m_pageController)
        return;
    QList<QWidget*> pages;
    // Pages are later looked up by menu row, so row n shows page n only while each entry before it
    // has an id for which the storyboard returns a page.
    for (const MenuEntry& entry : m_menuList) {
        if (!entry.contains(idKey))
            continue;
        if (QWidget* page = m_storyboard->instantiateController(entry.value(idKey)))
            pages.append(page);
    }
    m_pageController->setViewControllers(pages);
}

// The cell has no parent until setCellWidget gives it to the table. An entry that lacks one of the
// three keys still gets a cell, left without title and images, so the row count holds.
MenuTableCellView* MainViewController::makeCell(int row) {
    auto* cell = new MenuTableCellView;
    const MenuEntry& entry = m_menuList.at(row);
    if (entry.contains(key) && entry.contains(icon) && entry.contains(iconSelected)) {
        cell->menuTitle()->setText(Localization::text(entry.value(key)));
        cell->image = imageNamed(entry.value(icon));
        cell->selectedImage = imageNamed(entry.value(iconSelected));
        cell->setSelected(row == m_selectedRowIndex);
    }
    return cell;
}

void MainViewController::reloadData() {
    m_menuTableView->setRowCount(numberOfRows());
    // Starting from menuWidth makes 270 the lower bound: if the widest title needs 300, the
    // sidebar becomes 300 plus the table's frame on both sides.
    int widest = menuWidth;
    for (int row = 0; row < numberOfRows(); ++row) {
        m_menuTableView->setRowHeight(row, MenuTableCellView::rowHeight);
        MenuTableCellView* cell = makeCell(row);
        widest = std::max(widest, cell->widthForTitle());
        m_menuTableView->setCellWidget(row, 0, cell);
    }
    // Titles in a wider font than the one the sidebar was drawn for still fit whole, and every
    // row shows without scrolling.
    if (m_menuArea) {
        m_menuArea->setFixedWidth(widest + m_menuTableView->frameWidth() * 2);
        const QMargins margins = m_menuArea->layout()->contentsMargins();
        // The margins are the 24 above and 12 below set in the constructor, so five rows need five
        // row heights plus 36 plus the frame.
        m_menuArea->setMinimumHeight(numberOfRows() * MenuTableCellView::rowHeight + margins.top() +
                                     margins.bottom() + m_menuTableView->frameWidth() * 2);
    }
}

void MainViewController::changeEvent(QEvent* event) {
    ViewController::changeEvent(event);
    // The menu table's style sheet keeps the palette from its cells; they take it from here, once
    // it has reached the whole window.
    if (event->type() != QEvent::PaletteChange)
        return;
    QMetaObject::invokeMethod(
        this,
        [self = QPointer<MainViewController>(this)] {
            if (!self)
                return;
            for (int row = 0; row < self->m_menuTableView->rowCount(); ++row) {
                if (auto* cell = qobject_cast<MenuTableCellView*>(self->m_menuTableView->cellWidget(row, 0)))
                    cell->refreshLook();
            }
        },
        Qt::QueuedConnection);
}

// The range check runs on the 64-bit value before it is narrowed to int, and turns a row of -1
// into a null cell.
MenuTableCellView* MainViewController::viewForRow(qint64 row) {
    if (row < 0 || row >= numberOfRows())
        return nullptr;
    auto* cell = qobject_cast<MenuTableCellView*>(m_menuTableView->cellWidget(static_cast<int>(row), 0));
    if (!cell) {
        cell = makeCell(static_cast<int>(row));
        m_menuTableView->setCellWidget(static_cast<int>(row), 0, cell);
    }
    return cell;
}

// m_selectedRowIndex still names the old row here; it changes only in finishRowChange, once the
// page has been shown.
void MainViewController::tableViewSelectionDidChange() {
    MenuTableCellView* oldCell = viewForRow(m_selectedRowIndex);
    const int newRow = m_menuTableView->selectedRow();
    MenuTableCellView* newCell = viewForRow(newRow);
    // Returning before the flag is set matters: nothing would clear it again, and the menu would
    // refuse further rows.
    if (!oldCell || !newCell)
        return;
    m_isAnimationRun = true;
    AnimationGroup::run(
        rowChangeDurationMs, AnimationGroup::Timing::Default,
        [oldCell, newCell](AnimationGroup& group) {
            oldCell->animateSelection(false, group);
            newCell->animateSelection(true, group);
        },
        [self = QPointer<MainViewController>(this), newRow] {
            if (self)
                self->finishRowChange(newRow);
        });
}

// Second half of a row change. The page controller gets the completion to call when the page is in
// place; without a controller it runs at once, so m_isAnimationRun is cleared in that case too.
void MainViewController::finishRowChange(int newRow) {
    auto completion = [self = QPointer<MainViewController>(this), newRow] {
        if (!self)
            return;
        self->m_selectedRowIndex = newRow;
        // Must come before the replay below, because selectMenuRow would otherwise see a running
        // change and merely set the pending flag again.
        self->m_isAnimationRun = false;
        if (newRow >= 0 && newRow <= static_cast<int>(Screen::batteryUsage) && self->m_delegate)
            self->m_delegate->selectMenuItem(newRow);
        if (self->m_isBatteryUsagePending) {
            // Cleared before the call, since the call can start a new row change during which
            // another battery-usage command may set it afresh.
            self->m_isBatteryUsagePending = false;
            self->selectMenuRow(Screen::batteryUsage);
        }
    };
    if (m_pageController)
        m_pageController->showPage(newRow, completion);
    else
        completion();
}

// Other screens map straight to their row, so history, code 3, selects row 3, and a request during
// a row change is dropped. batteryUsage, code 5, has no row of its own: it selects the energy row,
// 1, and then switches that page's content.
void MainViewController::selectMenuRow(Screen code) {
    if (code == Screen::batteryUsage) {
        if (m_isAnimationRun) {
            m_isBatteryUsagePending = true;
            return;
        }
        m_menuTableView->selectRowIndex(static_cast<int>(Screen::energy));
        // Runs without waiting for the row animation started above, so the energy page already
        // shows battery usage when it slides in. If the energy row was selected before, this is
        // the only visible step.
        switchEnergyPageToBatteryUsage();
        return;
    }
    if (m_isAnimationRun)
        return;
    m_menuTableView->selectRowIndex(static_cast<int>(code));
}

void MainViewController::switchEnergyPageToBatteryUsage() {
    auto* energy = qobject_cast<EnergyVC*>(
        m_pageController ? m_pageController->page(static_cast<int>(Screen::energy)) : nullptr);
    if (energy)
        energy->changeEnergyType(energy->batteryUsageButton());
}
