#include "statusbar/StatusBarMenu.h"

#include "foundation/Localization.h"

#include <QCursor>
#include <QFrame>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

StatusBarMenu::StatusBarMenu(QWidget* parent)
    : QWidget(parent, Qt::Popup)
    , m_layout(new QVBoxLayout(this)) {
    setObjectName("statusBarMenu");
    m_layout->setContentsMargins(0, 4, 0, 4);
    m_layout->setSpacing(0);
    m_layout->setSizeConstraint(QLayout::SetFixedSize);
    const char* slotNames[] = {"statusBarVCSlot", "statusBarFlightModeSlot", "statusBarCpuUsageVCSlot",
                               "usingSignificantEnergyVCSlot"};
    for (int i = 0; i < 4; ++i) {
        auto* slot = new QWidget(this);
        slot->setObjectName(slotNames[i]);
        auto* slotLayout = new QVBoxLayout(slot);
        slotLayout->setContentsMargins(0, 0, 0, 0);
        m_layout->addWidget(slot);
        m_slots[i] = slot;
        addSeparator();
    }
    addCommand(Command::showApplication, "showApplication", "Show Korvalen");
    addCommand(Command::showPreferences, "showPreferences", "Open Korvalen Preferences");
    addCommand(Command::showEnergySaverPreferences, "showEnergySaverPreferences",
               "Open Energy Saver Preferences");
    addCommand(Command::quitApp, "quitApp", "Quit Korvalen");
}

void StatusBarMenu::addSeparator() {
    auto* line = new QFrame(this);
    line->setObjectName("separator");
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    m_layout->addWidget(line);
}

void StatusBarMenu::addCommand(Command command, const char* objectName, const char* titleKey) {
    auto* item = new QPushButton(Localization::text(titleKey), this);
    item->setObjectName(objectName);
    item->setFlat(true);
    item->setStyleSheet("text-align: left; padding: 3px 14px;");
    connect(item, &QPushButton::clicked, this, [this, command] {
        // A menu closes before its action runs.
        hide();
        emit commandTriggered(command);
    });
    m_layout->addWidget(item);
    m_commands[int(command)] = item;
}

const char* StatusBarMenu::commandName(Command command) {
    switch (command) {
    case Command::showApplication:
        return "showApplication";
    case Command::showPreferences:
        return "showPreferences";
    case Command::showEnergySaverPreferences:
        return "showEnergySaverPreferences";
    case Command::quitApp:
        break;
    }
    return "quitApp";
}

QWidget* StatusBarMenu::panelSlot(Panel panel) const {
    return m_slots[int(panel)];
}

QPushButton* StatusBarMenu::commandItem(Command command) const {
    return m_commands[int(command)];
}

QList<QWidget*> StatusBarMenu::rows() const {
    QList<QWidget*> result;
    for (int i = 0; i < m_layout->count(); ++i) {
        if (QWidget* w = m_layout->itemAt(i)->widget())
            result << w;
    }
    return result;
}

void StatusBarMenu::popup(QPoint position) {
    if (isVisible())
        return;
    if (position.isNull())
        position = QCursor::pos();
    emit willOpen();
    adjustSize();
    QPoint topLeft = position;
    if (const QScreen* screen = QGuiApplication::screenAt(position)) {
        const QRect area = screen->availableGeometry();
        topLeft.setX(std::clamp(topLeft.x(), area.left(), std::max(area.left(), area.right() - width() + 1)));
        // Above the point when the panel sits at the bottom of the screen.
        if (topLeft.y() + height() > area.bottom() + 1)
            topLeft.setY(position.y() - height());
        topLeft.setY(std::clamp(topLeft.y(), area.top(), std::max(area.top(), area.bottom() - height() + 1)));
    }
    move(topLeft);
    show();
}

void StatusBarMenu::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    emit didClose();
}
