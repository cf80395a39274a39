/*
 * Builds the popup's rows once and afterwards changes only their visibility, their focus and the
 * window's height. Keyboard focus doubles as the highlight: hover events and keys both end in a
 * setFocus call, and Return clicks whichever button holds it. Opening goes through popup, which
 * announces willOpen, measures the rows, places the window and shows it; later layout changes pass
 * through event to the same measuring step, fitHeight.
 */
#include "statusbar/StatusBarMenu.h"

#include "foundation/Localization.h"

#include <QCursor>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

StatusBarMenu::StatusBarMenu(QWidget* parent)
    : QWidget(parent, Qt::Popup)
    , m_layout(new QVBoxLayout(this)) {
    setObjectName("statusBarMenu");
    // One pixel for the frame on every side.
    m_layout->setContentsMargins(1, 4, 1, 4);
    m_layout->setSpacing(0);
    setFixedWidth(fixedWidth);
    setFocusPolicy(Qt::StrongFocus);
    // The names follow the order of Panel, because panelSlot turns a Panel straight into an index
    // of m_slots.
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
        // addSeparator has just put its line at the end of the layout, so the last row is this
        // slot's separator; updateSeparators relies on both arrays sharing the index.
        m_separators[i] = rows().last();
    }
    // Every Command must get an item here: m_commands is indexed by the enum, and the loops over
    // it use the buttons without testing for null.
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
    item->setFocusPolicy(Qt::StrongFocus);
    // Makes Qt send the button HoverEnter and HoverLeave, which eventFilter turns into focus
    // changes.
    item->setAttribute(Qt::WA_Hover);
    // The highlight follows the keyboard focus; the pointer moves the focus (see eventFilter).
    item->setStyleSheet(
        "QPushButton { text-align: left; padding: 4px 15px; border: none; border-radius: 4px; }"
        "QPushButton:focus { background: palette(highlight); color: palette(highlighted-text); }");
    item->installEventFilter(this);
    connect(item, &QPushButton::clicked, this, [this, command] {
        // A menu closes before its action runs.
        hide();
        // hide() delivers hideEvent before it returns, so listeners get didClose ahead of this
        // signal.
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

void StatusBarMenu::updateSeparators() {
    for (int i = 0; i < 4; ++i) {
        bool shows = false;
        if (QLayout* layout = m_slots[i]->layout()) {
            for (int n = 0; n < layout->count() && !shows; ++n) {
                QWidget* panel = layout->itemAt(n)->widget();
                // isHidden is true only for a panel that was itself hidden. isVisible would also
                // be false for a panel inside a closed menu or a hidden slot, so a slot once
                // hidden could not come back.
                shows = panel && !panel->isHidden();
            }
        }
        m_slots[i]->setVisible(shows);
        m_separators[i]->setVisible(shows);
    }
}

void StatusBarMenu::fitHeight() {
    // Hidden rows take no height, so visibility has to be settled before the layout is measured.
    updateSeparators();
    m_layout->activate();
    const int height =
        m_layout->hasHeightForWidth() ? m_layout->heightForWidth(fixedWidth) : m_layout->sizeHint().height();
    setFixedHeight(std::max(height, m_layout->minimumSize().height()));
}

bool StatusBarMenu::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    // Panels that grow or shrink (the application list) resize the window with them.
    if (event->type() == QEvent::LayoutRequest)
        fitHeight();
    return handled;
}

void StatusBarMenu::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    // Mixed from the palette so the edge shows over light and dark windows alike.
    const QColor text = palette().color(QPalette::WindowText);
    QColor edge = palette().color(QPalette::Window);
    // A white window with black text gives a grey of 0.6, a black window with white text one of
    // 0.4.
    edge = QColor::fromRgbF(float(edge.redF() * 0.6 + text.redF() * 0.4),
                            float(edge.greenF() * 0.6 + text.greenF() * 0.4),
                            float(edge.blueF() * 0.6 + text.blueF() * 0.4));
    painter.setPen(edge);
    // A one-pixel pen draws the right and bottom edges one pixel past the rectangle's size: at 276
    // wide, the right edge would land in column 276, outside the window's 0 to 275.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

QPushButton* StatusBarMenu::highlightedItem() const {
    for (QPushButton* item : m_commands) {
        if (item->hasFocus())
            return item;
    }
    return nullptr;
}

void StatusBarMenu::moveHighlight(int step) {
    QList<QPushButton*> items;
    for (QPushButton* item : m_commands) {
        if (item->isEnabled())
            items << item;
    }
    if (items.isEmpty())
        return;
    // With no highlight the lookup gives -1, and the step's sign picks the first or last item.
    // Otherwise the index wraps: of four items, 3 and +1 give 8 % 4 = 0, while 0 and -1 give 3 % 4
    // = 3. Adding the size keeps the left side from going negative, since % keeps the sign.
    const qsizetype at = items.indexOf(highlightedItem());
    qsizetype next = 0;
    if (at < 0)
        next = step > 0 ? 0 : items.size() - 1;
    else
        next = (at + step + items.size()) % items.size();
    items[next]->setFocus(Qt::TabFocusReason);
}

// On HoverLeave the window takes the focus back only if the item still has it, so a highlight that
// the arrow keys moved elsewhere survives the pointer leaving.
bool StatusBarMenu::eventFilter(QObject* watched, QEvent* event) {
    auto* item = qobject_cast<QPushButton*>(watched);
    if (item && event->type() == QEvent::HoverEnter)
        item->setFocus(Qt::MouseFocusReason);
    else if (item && event->type() == QEvent::HoverLeave && item->hasFocus())
        setFocus(Qt::MouseFocusReason);
    else if (item && event->type() == QEvent::KeyPress) {
        // Handled here, before the button would take Return as nothing and the arrows as focus moves.
        keyPressEvent(static_cast<QKeyEvent*>(event));
        // A key the menu ignored returns false here and still reaches the button; an accepted one
        // stops.
        return event->isAccepted();
    }
    return QWidget::eventFilter(watched, event);
}

void StatusBarMenu::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Down:
    case Qt::Key_Tab:
        moveHighlight(1);
        break;
    case Qt::Key_Up:
    case Qt::Key_Backtab:
        moveHighlight(-1);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (QPushButton* item = highlightedItem())
            item->click();
        break;
    case Qt::Key_Escape:
        hide();
        break;
    default:
        event->ignore();
        return;
    }
    event->accept();
}

void StatusBarMenu::popup(QPoint position) {
    if (isVisible())
        return;
    // A QPoint is null when both coordinates are 0, which is also what a default-constructed one
    // holds.
    if (position.isNull())
        position = QCursor::pos();
    // Sent before measuring, so panels that listeners show, hide or fill now are counted in the
    // height.
    emit willOpen();
    fitHeight();
    QPoint topLeft = position;
    if (const QScreen* screen = QGuiApplication::screenAt(position)) {
        const QRect area = screen->availableGeometry();
        // QRect::right() is the last column inside, hence the + 1: on columns 0 to 1919 a 276-wide
        // window starts at 1644 at most. The inner max keeps the upper bound from falling below
        // the lower, which std::clamp forbids; a window wider than the screen lines up with its
        // left edge.
        topLeft.setX(std::clamp(topLeft.x(), area.left(), std::max(area.left(), area.right() - width() + 1)));
        // Above the point when the panel sits at the bottom of the screen.
        if (topLeft.y() + height() > area.bottom() + 1)
            topLeft.setY(position.y() - height());
        // In an area ending at row 1079, a 300-high window asked for at 1060 has been moved up to
        // 760; this clamp covers the case where the space above is too short as well.
        topLeft.setY(std::clamp(topLeft.y(), area.top(), std::max(area.top(), area.bottom() - height() + 1)));
    }
    move(topLeft);
    show();
    // No row is highlighted until the pointer or the arrow keys choose one, as in a menu.
    setFocus(Qt::PopupFocusReason);
}

void StatusBarMenu::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    emit didClose();
}
