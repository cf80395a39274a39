#pragma once
// The status item's drop-down window: four panel slots, each followed by a separator, then the
// four command items. It is our own popup because a host-drawn menu cannot hold widgets.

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

    // Opens at `position` (global), kept on the screen; at the cursor when null.
    void popup(QPoint position);
    bool isOpen() const { return isVisible(); }

signals:
    void willOpen();
    void didClose();
    void commandTriggered(StatusBarMenu::Command command);

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void addSeparator();
    void addCommand(Command command, const char* objectName, const char* titleKey);

    QVBoxLayout* m_layout;
    QWidget* m_slots[4] = {};
    QPushButton* m_commands[4] = {};
};
