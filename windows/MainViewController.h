#pragma once
// The main window's content: a menu of pages on the left, read from the "MenuList" property list,
// and the page area on the right. Choosing a row slides its cells, then the page, and tells the
// delegate which screen is showing.

#include "windows/ViewController.h"

#include <QList>
#include <QMap>
#include <QString>

class MainViewControllerDelegate;
class MenuTableCellView;
class PageController;
class ScreensStoryboard;
class TableView;

class MainViewController : public ViewController {
    Q_OBJECT
public:
    using MenuEntry = QMap<QString, QString>;

    // Command codes of selectMenuRow; each but batteryUsage is the row of its page.
    enum class Screen { batteryHealth = 0, energy, saveBatteryPower, history, details, batteryUsage };

    static constexpr int rowChangeDurationMs = 200;
    static constexpr int menuWidth = 270;

    static QString defaultMenuListPath();
    // Every element must be a dictionary of strings; any other shape gives no entries.
    static QList<MenuEntry> readMenuList(const QString& path);

    explicit MainViewController(const QString& menuListPath = defaultMenuListPath(),
                                ScreensStoryboard* storyboard = nullptr, QWidget* parent = nullptr);
    ~MainViewController() override;

    const QString idKey = QStringLiteral("id");
    const QString key = QStringLiteral("key");
    const QString icon = QStringLiteral("icon");
    const QString iconSelected = QStringLiteral("iconSelected");

    TableView* menuTableView() const { return m_menuTableView; }
    const QList<MenuEntry>& menuList() const { return m_menuList; }
    qint64 selectedRowIndex() const { return m_selectedRowIndex; }
    bool isAnimationRun() const { return m_isAnimationRun; }
    PageController* pageController() const { return m_pageController; }

    // Held weakly: the owner clears it before it goes away.
    void setDelegate(MainViewControllerDelegate* delegate) { m_delegate = delegate; }
    MainViewControllerDelegate* delegate() const { return m_delegate; }

    // Embeds the pages for the "PageController" segue; other identifiers are ignored.
    void prepareForSegue(const QString& identifier, QWidget* destination);

    int numberOfRows() const { return static_cast<int>(m_menuList.size()); }
    // The row's cell, made if necessary; null outside the menu.
    MenuTableCellView* viewForRow(qint64 row);
    bool shouldSelectRow(int /*row*/) const { return !m_isAnimationRun; }

    void selectMenuRow(Screen code);

protected:
    void changeEvent(QEvent* event) override;

private:
    QWidget* m_menuArea = nullptr;
    MenuTableCellView* makeCell(int row);
    void reloadData();
    void tableViewSelectionDidChange();
    void finishRowChange(int newRow);
    void switchEnergyPageToBatteryUsage();

    TableView* m_menuTableView = nullptr;
    QList<MenuEntry> m_menuList;
    qint64 m_selectedRowIndex = 0;
    bool m_isAnimationRun = false;
    PageController* m_pageController = nullptr;
    MainViewControllerDelegate* m_delegate = nullptr;
    ScreensStoryboard* m_storyboard = nullptr;
    // The battery-usage command waits for a running row change instead of starting a second one.
    bool m_isBatteryUsagePending = false;
};
