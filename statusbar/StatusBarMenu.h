#pragma once
// The status item's drop-down window: four panel slots, each followed by a separator, then the
// four command items. It is our own popup because a host-drawn menu cannot hold widgets. It is one
// fixed width, framed, and its command rows work like a menu's: the row under the pointer or
// chosen with the arrow keys is highlighted, Return runs it, Escape closes the window.

#include <QPoint>
#include <QWidget>

class QPushButton;
class QVBoxLayout;

class StatusBarMenu : public QWidget {
    Q_OBJECT
public:
    enum class Panel { battery, flightMode, cpuUsage, usingSignificantEnergy };
    enum class Command { showApplication, showPreferences, showEnergySaverPreferences, quitApp };

    explicit StatusBarMenu(QWidget* parent = nullptr);

    // The empty container a panel's view goes into.
    QWidget* panelSlot(Panel panel) const;
    QPushButton* commandItem(Command command) const;
    // The command's identifier, also the objectName of its item.
    static const char* commandName(Command command);
    // The rows from top to bottom: slots, separators and command items.
    QList<QWidget*> rows() const;

    // The window's width: a full bar (242), the panels' margins (16 a side) and the frame.
    static constexpr int fixedWidth = 242 + 2 * 16 + 2;

    // Opens at `position` (global), kept on the screen; at the cursor when null.
    void popup(QPoint position);
    bool isOpen() const { return isVisible(); }

signals:
    void willOpen();
    void didClose();
    void commandTriggered(StatusBarMenu::Command command);

public:
    // The highlighted command row; null when none is.
    QPushButton* highlightedItem() const;

protected:
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void addSeparator();
    // A separator shows only below a slot that shows something, so that none stand stacked.
    void updateSeparators();
    void moveHighlight(int step);
    void fitHeight();
    void addCommand(Command command, const char* objectName, const char* titleKey);

    QVBoxLayout* m_layout;
    QWidget* m_slots[4] = {};
    QWidget* m_separators[4] = {};
    QPushButton* m_commands[4] = {};
};
